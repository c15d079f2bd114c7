/*
 * Paints the board's pictures pixel by pixel from geometry instead of loading images. For the
 * rounded squares, a signed distance in pixels becomes an edge alpha through Coverage, and Shade
 * varies the base colour; symbols are sampled point by point and blended on top. The painting sits
 * in callbacks handed to Texture, so the Create functions mostly just set it up. The app icon is
 * the exception: it reads the pixels of finished pictures and composites them at once. Row 0 is
 * the bottom row throughout.
 */
#include "game/shapes/PieceSpriteFactory.h"

#include <algorithm>
#include <cmath>

namespace {

// Signed distance from pixel centre (px, py) to a rounded square filling [0, size]^2 with
// corner radius r: negative inside.
float RoundedSquareDistance(float px, float py, float size, float inset, float r) {
    // Works from an inner square shrunk by r, with everything within r of it counting as inside.
    // For size 64, inset 1.92 and r 10.24, half is 30.08 and the inner half side 19.84; the point
    // (62, 32) gives qx 10.16 and a distance of -0.08, just inside the right edge.
    const float half = size * 0.5f - inset;
    const float qx = std::fabs(px - size * 0.5f) - (half - r);
    const float qy = std::fabs(py - size * 0.5f) - (half - r);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    // The root measures points beyond the inner square, which rounds the corners; the min term
    // takes over within it, where ox and oy are both 0.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

Rgba Shade(Rgba c, float amount) {
    if (amount >= 0)
        return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
    const float k = 1 + amount;
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Keeps the alpha of `below`, so a symbol painted on a block cannot alter the block's outline.
Rgba Over(Rgba below, Rgba above, float coverage) {
    const float a = above.a * coverage;
    return {below.r + (above.r - below.r) * a, below.g + (above.g - below.g) * a,
            below.b + (above.b - below.b) * a, below.a};
}

// Whether the point (u, v) of the symbol's box [-1, 1]^2 lies inside symbol `symbol`, grown by
// `grow` box units (the rim is the symbol grown).
bool InSymbol(int symbol, float u, float v, float grow) {
    const float au = std::fabs(u);
    const float av = std::fabs(v);
    switch (symbol) {
    case 0:
        return u * u + v * v <= (0.78f + grow) * (0.78f + grow);
    case 1: {
        // Upward triangle, base at v = -0.7, apex at v = 0.85.
        const float halfWidth = (0.85f - v) * 0.62f;
        // Above the apex halfWidth turns negative, so the grown triangle ends in a short flat tip
        // rather than a point.
        return v >= -0.7f - grow && v <= 0.85f + grow && au <= halfWidth + grow * 1.6f;
    }
    case 2:
        return au <= 0.68f + grow && av <= 0.68f + grow;
    case 3:
        // Moving a diagonal edge outwards by g raises au + av by g times the square root of 2,
        // hence the 1.4.
        return au + av <= 0.95f + grow * 1.4f;
    case 4:
        return (au <= 0.26f + grow && av <= 0.88f + grow) ||
               (av <= 0.26f + grow && au <= 0.88f + grow);
    case 5: {
        // Distances from the two diagonals: the plus of case 4 turned by 45 degrees, with slightly
        // different arms.
        const float a = std::fabs(u + v) * 0.7071f;
        const float b = std::fabs(u - v) * 0.7071f;
        return (a <= 0.24f + grow && b <= 0.86f + grow) || (b <= 0.24f + grow && a <= 0.86f + grow);
    }
    case 6: {
        const float r = std::sqrt(u * u + v * v);
        // The rim grows both ways, so a grow of 0.14 widens the band from 0.5..0.86 to 0.36..1.
        return r <= 0.86f + grow && r >= 0.5f - grow;
    }
    // Takes symbol 7 and also any number outside the range, so callers reduce the index first.
    default:
        return au <= 0.88f + grow && av <= 0.24f + grow;
    }
}

// Paints the symbol over the middle of the texture, 4 x 4 samples a pixel.
void PaintSymbol(Texture& texture, int symbol) {
    constexpr int SAMPLES = 4;
    constexpr float BOX = 0.5f;
    constexpr float RIM = 0.14f;
    const int pixels = texture.Width();
    const float size = static_cast<float>(pixels);
    // Box units to pixels: at 64 pixels half is 16, so the box spans pixels 16 to 48 and the rim
    // is about 2.2 pixels wide.
    const float half = size * BOX * 0.5f;
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            int inside = 0;
            int rim = 0;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const float px = x + (sx + 0.5f) / SAMPLES;
                    const float py = y + (sy + 0.5f) / SAMPLES;
                    const float u = (px - size * 0.5f) / half;
                    const float v = (py - size * 0.5f) / half;
                    // A sample counts for the mark or for the rim, not both, so the two counts
                    // total at most 16.
                    if (InSymbol(symbol, u, v, 0))
                        ++inside;
                    else if (InSymbol(symbol, u, v, RIM))
                        ++rim;
                }
            }
            if (inside == 0 && rim == 0)
                continue;
            constexpr float TOTAL = SAMPLES * SAMPLES;
            Rgba c = texture.GetPixel(x, y);
            // The rim goes first and the mark over it. With 8 samples of each, the rim blends at
            // 0.5 * 0.5 = 0.25 and the mark at 0.62 * 0.5 = 0.31.
            c = Over(c, PieceSpriteFactory::SYMBOL_RIM_COLOR, rim / TOTAL);
            c = Over(c, PieceSpriteFactory::SYMBOL_COLOR, inside / TOTAL);
            texture.SetPixel(x, y, c);
        }
    }
}

std::shared_ptr<Sprite> SpriteOf(const std::shared_ptr<Texture>& texture, int pixels) {
    texture->Apply();
    // Passing the texture's width as the pixels per unit is what makes the sprite one world unit
    // wide; a different `pixels` would change its drawn size.
    return Sprite::Create(texture, static_cast<float>(pixels), {0.5f, 0.5f}, texture->Name());
}

} // namespace

std::shared_ptr<Sprite> PieceSpriteFactory::CreatePieceSprite(Rgba color, int pixels) {
    return SpriteOf(CreatePieceTexture(color, std::nullopt, pixels), pixels);
}

// The painter captures its arguments by value because it can run after this call has returned.
std::shared_ptr<Texture>
PieceSpriteFactory::CreatePieceTexture(Rgba color, std::optional<int> symbol, int pixels) {
    // Painted at the first look at its pixels: a colour no screen shows yet, or a headless run,
    // paints nothing.
    return std::make_shared<Texture>(
        pixels, pixels, symbol ? "piece symbol" : "piece",
        [color, symbol, pixels](Texture& texture) {
            const float size = static_cast<float>(pixels);
            // All measures are fractions of the size, so the look holds at any resolution; at 64
            // pixels the bevel is 7.68 wide.
            const float inset = size * 0.03f;
            const float radius = size * 0.16f;
            const float bevel = size * 0.12f;
            for (int y = 0; y < pixels; ++y) {
                for (int x = 0; x < pixels; ++x) {
                    const float px = x + 0.5f;
                    const float py = y + 0.5f;
                    const float d = RoundedSquareDistance(px, py, size, inset, radius);
                    const float alpha = Coverage(d);
                    if (alpha <= 0)
                        continue;
                    Rgba c = color;
                    if (-d < bevel) {
                        // The rim: lit from the top left, shaded towards the bottom right.
                        const float u = (px - size * 0.5f) / size;
                        const float v = (py - size * 0.5f) / size;
                        // v - u is largest at the top left and 0 along the diagonal from bottom
                        // left to top right, where the plain colour shows. The clamp limits the
                        // change to 0.45 at the two extreme corners.
                        c = Shade(color, std::clamp((v - u) * 0.9f, -0.45f, 0.45f));
                    } else {
                        // The face: a soft vertical gradient with a gloss near the top.
                        const float v = py / size;
                        // Runs from -0.09 at the bottom to 0.09 at the top; the gloss is then
                        // applied to the shaded result, not to the original colour.
                        c = Shade(color, (v - 0.5f) * 0.18f);
                        if (v > 0.72f)
                            c = Shade(c, 0.12f);
                    }
                    c.a = color.a * alpha;
                    texture.SetPixel(x, y, c);
                }
            }
            // Painted last because it blends with the finished block. The double modulo also
            // brings negative numbers into range: 10 gives 2 and -1 gives 7.
            if (symbol)
                PaintSymbol(texture, ((*symbol % SYMBOL_COUNT) + SYMBOL_COUNT) % SYMBOL_COUNT);
        });
}

// The cell, highlight and shard pictures, like the pieces', are painted at the first look at
// their pixels: a headless run paints none of them.
std::shared_ptr<Sprite> PieceSpriteFactory::CreateEmptyCellSprite(int pixels) {
    auto texture = std::make_shared<Texture>(pixels, pixels, "cell", [pixels](Texture& cell) {
        const float size = static_cast<float>(pixels);
        for (int y = 0; y < pixels; ++y) {
            for (int x = 0; x < pixels; ++x) {
                const float d =
                    RoundedSquareDistance(x + 0.5f, y + 0.5f, size, size * 0.03f, size * 0.14f);
                Rgba c = EMPTY_CELL_COLOR;
                // -d is the depth inside the edge, so this darkens a border of 6% of the size by a
                // quarter.
                if (-d < size * 0.06f)
                    c = Shade(c, -0.25f);
                c.a = Coverage(d);
                cell.SetPixel(x, y, c);
            }
        }
    });
    return SpriteOf(texture, pixels);
}

std::shared_ptr<Sprite> PieceSpriteFactory::CreateHighlightSprite(int pixels) {
    auto texture =
        std::make_shared<Texture>(pixels, pixels, "highlight", [pixels](Texture& highlight) {
            const float size = static_cast<float>(pixels);
            for (int y = 0; y < pixels; ++y) {
                for (int x = 0; x < pixels; ++x) {
                    const float d =
                        RoundedSquareDistance(x + 0.5f, y + 0.5f, size, size * 0.02f, size * 0.16f);
                    // Adding to the distance shrinks the square by that much, so the difference of
                    // the two coverages leaves only a frame a tenth of the size wide.
                    const float ring = std::max(Coverage(d) - Coverage(d + size * 0.1f), 0.0f);
                    Rgba c = HIGHLIGHT_COLOR;
                    // The inside keeps a quarter of the frame's strength: alpha 0.55 on the frame
                    // and about 0.14 within it.
                    c.a = std::max(ring, Coverage(d) * 0.25f) * HIGHLIGHT_COLOR.a;
                    highlight.SetPixel(x, y, c);
                }
            }
        });
    return SpriteOf(texture, pixels);
}

std::shared_ptr<Texture> PieceSpriteFactory::CreateParticleTexture(Rgba color, int pixels) {
    auto texture =
        std::make_shared<Texture>(pixels, pixels, "shard", [color, pixels](Texture& shard) {
            const float size = static_cast<float>(pixels);
            for (int y = 0; y < pixels; ++y) {
                for (int x = 0; x < pixels; ++x) {
                    const float d = RoundedSquareDistance(x + 0.5f, y + 0.5f, size, 0, size * 0.3f);
                    // Lightens the upper part only; at 16 pixels these are the rows from 10 up.
                    Rgba c = Shade(color, (y + 0.5f) / size > 0.6f ? 0.2f : 0.0f);
                    c.a = color.a * Coverage(d);
                    shard.SetPixel(x, y, c);
                }
            }
        });
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture> PieceSpriteFactory::CreateAppIcon(const std::vector<Rgba>& colors,
                                                           int pixels) {
    // A newly made texture, so drawing the blocks into it leaves other cell pictures alone. With
    // no colours it is returned as the bare cell.
    auto icon = CreateEmptyCellSprite(pixels)->texture;
    if (colors.empty())
        return icon;
    // Two by two pieces with a margin around them and a gap between them, as on the board.
    const float size = static_cast<float>(pixels);
    const float margin = size * 0.12f;
    const float gap = size * 0.04f;
    // At 64 pixels, (64 - 15.36 - 2.56) / 2 = 23.04 gives blocks of 23. The minimum of 1 keeps a
    // tiny icon from asking for an empty texture.
    const int piece = std::max(1, static_cast<int>(std::lround((size - 2 * margin - gap) / 2)));
    const int picks[4] = {0, 1, 3, 5};
    for (int cell = 0; cell < 4; ++cell) {
        // The modulo repeats short lists: four colours give indices 0, 1, 3, 1, placed bottom
        // left, bottom right, top left, top right.
        const Rgba color = colors[static_cast<size_t>(picks[cell]) % colors.size()];
        // Drawn at exactly the block's size, so pixels are copied one for one below without
        // scaling.
        const auto block = CreatePieceSprite(color, piece)->texture;
        const int left = static_cast<int>(std::lround(margin + (cell % 2) * (piece + gap)));
        const int bottom = static_cast<int>(std::lround(margin + (cell / 2) * (piece + gap)));
        for (int y = 0; y < piece; ++y) {
            for (int x = 0; x < piece; ++x) {
                const Rgba over = block->GetPixel(x, y);
                const Rgba under = icon->GetPixel(left + x, bottom + y);
                // "Over" compositing of straight alpha.
                const float alpha = over.a + under.a * (1 - over.a);
                // Also keeps mix from dividing by zero where both pictures are fully transparent.
                if (alpha <= 0)
                    continue;
                auto mix = [&](float a, float b) {
                    // Weights each colour by its visible share: with both alphas at 0.5 the result
                    // has alpha 0.75, two thirds of its colour coming from the block.
                    return (a * over.a + b * under.a * (1 - over.a)) / alpha;
                };
                icon->SetPixel(
                    left + x, bottom + y,
                    {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), alpha});
            }
        }
    }
    // The cell's own Apply ran before the blocks were drawn, so the changed pixels need another.
    icon->Apply();
    return icon;
}
