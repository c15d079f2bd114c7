/*
 * Paints pictures in code and hands them out as shared sprites. A public method keeps its sprite
 * in a function-local static, so the first call builds it and later calls return the same pointer.
 * Most shapes are described by a colour function per pixel, which PixelByPixel stores in the
 * texture as its painter; the coverage helpers turn distances in pixels into soft-edged alpha for
 * those functions. Finish then makes the sprite with a centred pivot and the border that slicing
 * needs, while Backdrop and Hand create theirs directly because they need another scale or pivot.
 */
#include "game/common/UISprites.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

constexpr Rgba WHITE{1, 1, 1, 1};
constexpr int DIVIDER_WIDTH = 140;

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Coverage of the pixel centred at (x, y) by the disc: a one-pixel soft edge.
float DiscCoverage(float x, float y, float cx, float cy, float radius) {
    // For radius 24, a pixel centre 23.5 or less from the middle is fully covered, one at 24 is
    // half covered and one at 24.5 or more is not covered.
    return Clamp01(radius - std::hypot(x - cx, y - cy) + 0.5f);
}

// Coverage by the thick segment from a to b.
float SegmentCoverage(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    const float dx = bx - ax, dy = by - ay;
    // t is the nearest point's place along the segment, held to the ends, which gives round caps.
    // From (0, 0) to (10, 0), the point (13, 4) gets t = 1.3, held to 1, and so a distance of 5
    // from the end. The two ends must differ, or this divides by zero.
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return Clamp01(halfWidth - std::hypot(x - (ax + t * dx), y - (ay + t * dy)) + 0.5f);
}

// A texture whose pixel (x, y) is `color(x, y)`, painted when it is first drawn (a headless run
// never draws it).
std::shared_ptr<Texture> PixelByPixel(int width, int height, const char* name,
                                      std::function<Rgba(int x, int y)> color) {
    // The colour function is moved into the painter and runs after this call has returned, so it
    // must capture values, not references to the caller's locals.
    return std::make_shared<Texture>(width, height, name,
                                     [width, height, color = std::move(color)](Texture& texture) {
                                         for (int y = 0; y < height; ++y)
                                             for (int x = 0; x < width; ++x)
                                                 texture.SetPixel(x, y, color(x, y));
                                     });
}

// border is the width in pixels that slicing keeps unstretched on each side; pictures drawn whole
// pass 0.
std::shared_ptr<Sprite> Finish(std::shared_ptr<Texture> texture, const char* name, float border) {
    texture->Apply();
    auto sprite = Sprite::Create(std::move(texture), 100, {0.5f, 0.5f}, name);
    sprite->border = border;
    return sprite;
}

} // namespace

std::shared_ptr<Sprite> UISprites::RoundedRect() {
    static const std::shared_ptr<Sprite> sprite = [] {
        // Two corners and a two-pixel middle: 24 * 2 + 2 = 50. The middle strip is the part that
        // stretches when the sprite is sliced.
        const int size = CORNER_RADIUS * 2 + 2;
        const float r = static_cast<float>(CORNER_RADIUS);
        auto texture = PixelByPixel(size, size, "UIRoundedRect", [r](int x, int y) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // The nearest point of the inner square from 24 to 26 serves as the disc's centre, so
            // one formula draws corners, edges and middle. The corner pixel at (0.5, 0.5) is about
            // 33.2 away and stays empty; an edge pixel at (0.5, 24.5) is 23.5 away and is full.
            const float cx = std::clamp(px, r, static_cast<float>(size) - r);
            const float cy = std::clamp(py, r, static_cast<float>(size) - r);
            return Rgba{1, 1, 1, DiscCoverage(px, py, cx, cy, r)};
        });
        return Finish(texture, "UIRoundedRect", r);
    }();
    return sprite;
}

std::shared_ptr<Sprite> UISprites::FocusRing() {
    static const std::shared_ptr<Sprite> sprite = [] {
        const int size = CORNER_RADIUS * 2 + 2;
        const float r = static_cast<float>(CORNER_RADIUS);
        // The hole shares the outer shape's centre points and is smaller by the ring's width: 24 -
        // 6 = 18. A pixel 20 from its centre point is inside the outer shape but outside the hole,
        // so it is painted; one at 10 is in both, and the difference leaves it empty.
        const float inner = r - static_cast<float>(FOCUS_RING_WIDTH);
        auto texture = PixelByPixel(size, size, "UIFocusRing", [r, inner](int x, int y) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float cx = std::clamp(px, r, static_cast<float>(size) - r);
            const float cy = std::clamp(py, r, static_cast<float>(size) - r);
            const float outside = DiscCoverage(px, py, cx, cy, r);
            const float hole = DiscCoverage(px, py, cx, cy, inner);
            return Rgba{1, 1, 1, Clamp01(outside - hole)};
        });
        // The border equals the one of RoundedRect, so a ring sliced to the same size follows the
        // same corners.
        return Finish(texture, "UIFocusRing", r);
    }();
    return sprite;
}

std::shared_ptr<Sprite> UISprites::Solid() {
    static const std::shared_ptr<Sprite> sprite = [] {
        auto texture = std::make_shared<Texture>(4, 4, "UISolid");
        texture->Fill(WHITE);
        return Finish(texture, "UISolid", 0);
    }();
    return sprite;
}

std::shared_ptr<Sprite> UISprites::SoundOn() {
    static const std::shared_ptr<Sprite> sprite = Speaker(true);
    return sprite;
}

std::shared_ptr<Sprite> UISprites::SoundOff() {
    static const std::shared_ptr<Sprite> sprite = Speaker(false);
    return sprite;
}

// Builds a new sprite on each call; SoundOn and SoundOff hold the results in their statics.
std::shared_ptr<Sprite> UISprites::Speaker(bool on) {
    const int size = ICON_SIZE;
    const float s = static_cast<float>(size);
    auto texture = PixelByPixel(size, size, on ? "UISoundOn" : "UISoundOff", [s, on](int x, int y) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        // u and v are fractions of the picture, so the shapes follow ICON_SIZE, while line
        // thicknesses below stay in pixels.
        const float u = px / s, v = py / s;
        float cover = 0;
        // The box of the speaker and its cone widening to the right.
        if (u >= 0.14f && u <= 0.30f && v >= 0.38f && v <= 0.62f)
            cover = 1;
        // Half the cone's height: 0.12 at u = 0.30, where it meets the box's half height, growing
        // to 0.362 at u = 0.52.
        const float coneHalf = 0.12f + (u - 0.30f) * 1.1f;
        if (u > 0.30f && u <= 0.52f && std::fabs(v - 0.5f) <= coneHalf)
            cover = 1;
        if (on) {
            for (float radius : {0.16f, 0.28f}) {
                // Distance in pixels from the wave's circle: up to 1.2 is fully covered and 2.2 or
                // more is empty. The limit on u keeps only the arcs to the right of the cone.
                const float ring = std::fabs(std::hypot(u - 0.50f, v - 0.5f) - radius) * s;
                if (u > 0.56f)
                    cover = std::max(cover, Clamp01(2.2f - ring));
            }
        } else {
            // Two crossed strokes, 5 pixels thick. Taking the larger coverage keeps their overlap
            // from exceeding 1.
            cover = std::max(
                cover, SegmentCoverage(px, py, 0.62f * s, 0.34f * s, 0.88f * s, 0.66f * s, 2.5f));
            cover = std::max(
                cover, SegmentCoverage(px, py, 0.62f * s, 0.66f * s, 0.88f * s, 0.34f * s, 2.5f));
        }
        return Rgba{1, 1, 1, cover};
    });
    return Finish(texture, on ? "UISoundOn" : "UISoundOff", 0);
}

std::shared_ptr<Sprite> UISprites::Divider() {
    static const std::shared_ptr<Sprite> sprite = [] {
        auto texture = std::make_shared<Texture>(DIVIDER_WIDTH, 1, "UIDivider");
        texture->Fill(WHITE);
        return Finish(texture, "UIDivider", 0);
    }();
    return sprite;
}

std::shared_ptr<Sprite> UISprites::Backdrop() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int size = 32;
        const Rgba bottom{0.05f, 0.06f, 0.10f, 1}, top{0.12f, 0.14f, 0.22f, 1};
        auto texture = PixelByPixel(size, size, "UIBackdrop", [bottom, top](int, int y) {
            // Dividing by size - 1 lets the last row, 31, reach the top colour exactly; row 0 is
            // the bottom colour.
            return Rgba::Lerp(bottom, top, static_cast<float>(y) / (size - 1));
        });
        return Sprite::Create(texture, size, {0.5f, 0.5f}, "UIBackdrop");
    }();
    return sprite;
}

std::shared_ptr<Sprite> UISprites::Hand() {
    static const std::shared_ptr<Sprite> sprite = [] {
        const int size = HAND_SIZE;
        const float s = static_cast<float>(size);
        // Signed distance to the hand in pixels: the raised index finger, three folded fingers,
        // the palm and the thumb, each a thick segment.
        auto distance = [s](float x, float y) {
            struct Part {
                float ax, ay, bx, by, r;
            };
            // Ends and radii are fractions of the picture. The index finger reaches 0.88 + 0.075 =
            // 0.955 at x = 0.40, so HAND_FINGERTIP_X and HAND_FINGERTIP_Y have to follow when it
            // is moved.
            const Part parts[] = {
                {0.40f, 0.55f, 0.40f, 0.88f, 0.075f}, {0.53f, 0.50f, 0.53f, 0.60f, 0.07f},
                {0.64f, 0.47f, 0.64f, 0.56f, 0.065f}, {0.74f, 0.43f, 0.74f, 0.50f, 0.06f},
                {0.46f, 0.22f, 0.64f, 0.30f, 0.17f},  {0.36f, 0.40f, 0.24f, 0.52f, 0.06f},
            };
            float best = 1e9f;
            for (const Part& p : parts) {
                const float ax = p.ax * s, ay = p.ay * s, bx = p.bx * s, by = p.by * s;
                const float dx = bx - ax, dy = by - ay;
                const float t =
                    std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
                // The smallest distance joins the parts into one outline: a pixel inside at least
                // one of them gets a negative result.
                best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)) - p.r * s);
            }
            return best;
        };
        const float rim = 3.0f;
        auto texture = PixelByPixel(size, size, "UIHand", [distance, rim](int x, int y) {
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // cover reaches 3 pixels beyond the outline, face stops at it. At d = 2, cover is 1
            // and face 0, which gives the opaque dark rim; at d = -1 both are 1, which gives
            // white; at d = 4 nothing is drawn.
            const float cover = Clamp01(0.5f - d + rim);
            const float face = Clamp01(0.5f - d);
            const float shade = 0.16f + 0.84f * face;
            return Rgba{shade, shade, shade + 0.04f * (1 - face), cover};
        });
        // With the pivot on the fingertip, placing the sprite at a point makes the finger touch
        // that point.
        return Sprite::Create(texture, 100, {HAND_FINGERTIP_X, HAND_FINGERTIP_Y}, "UIHand");
    }();
    return sprite;
}

std::shared_ptr<Sprite> UISprites::SwitchOn() {
    static const std::shared_ptr<Sprite> sprite = Switch(true);
    return sprite;
}

std::shared_ptr<Sprite> UISprites::SwitchOff() {
    static const std::shared_ptr<Sprite> sprite = Switch(false);
    return sprite;
}

std::shared_ptr<Sprite> UISprites::Switch(bool on) {
    // The same values as UIFactory's BUTTON_COLOR and QUIET_BUTTON_COLOR, repeated here, so a
    // change there does not reach the switch.
    const Rgba track = on ? Rgba{0.28f, 0.56f, 0.96f, 1} : Rgba{0.30f, 0.33f, 0.45f, 1};
    const float w = SWITCH_WIDTH, h = SWITCH_HEIGHT, r = h * 0.5f;
    // With width 88 and height 48, r is 24, and the knob's centre is at x = 64 when on and 24 when
    // off. Its radius of 19 leaves 5 pixels of track around it.
    const float knobX = on ? w - r : r;
    auto texture = PixelByPixel(SWITCH_WIDTH, SWITCH_HEIGHT, on ? "UISwitchOn" : "UISwitchOff",
                                [track, w, r, knobX](int x, int y) {
                                    const float px = static_cast<float>(x) + 0.5f,
                                                py = static_cast<float>(y) + 0.5f;
                                    const float cx = std::clamp(px, r, w - r);
                                    const float pill = DiscCoverage(px, py, cx, r, r);
                                    const float knob = DiscCoverage(px, py, knobX, r, r - 5);
                                    // The knob changes only the colour, while alpha comes from the
                                    // pill alone, so the knob's soft edge blends into the track
                                    // instead of showing what is behind.
                                    const Rgba c = Rgba::Lerp(track, WHITE, knob);
                                    return Rgba{c.r, c.g, c.b, pill};
                                });
    return Finish(texture, on ? "UISwitchOn" : "UISwitchOff", 0);
}
