/*
 * Records a frame's drawing calls as a list of commands and hands them to the SDL renderer at the
 * end of the frame. BeginFrame notes the background and empties the grid, whose size comes from
 * the view, so the view has to be set before it. The drawing calls then settle the held-back
 * background and pass their commands to Keep, which files them in drawing order. Sprites take the
 * cheapest way that fits: a plain fill, a composite, a baked copy or a scaled copy. EndFrame
 * replays the list, then keeps it as the previous frame for the next comparison. Commands hold
 * bare texture pointers, so a texture has to live until that replay.
 */
#include "engine/backends/window/SdlPainter.h"

#include "engine/backends/window/CompositeCache.h"
#include "engine/backends/window/FrameDamage.h"
#include "engine/backends/window/TextureCache.h"

#include <algorithm>
#include <cmath>

// Clamped before scaling, so a tint above 1 stays at 255 instead of wrapping round in the byte.
// Halves round up: 0.5 gives 127.5 and so 128.
Uint8 SdlPainter::Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, TextureCache& textures, bool bakeSprites)
    : _renderer(renderer), _textures(textures), _bakeSprites(bakeSprites) {
    // Without the cache the grid goes unused as well: BeginFrame and Keep return before touching
    // it, and DrawComposite before searching it.
    if (bakeSprites)
        if (const std::optional<uint32_t> format = textures.OpaqueWindowFormat())
            _composites = std::make_unique<CompositeCache>(renderer, *format);
}

// Defined here, where CompositeCache is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
SdlPainter::~SdlPainter() = default;

size_t SdlPainter::Composites() const {
    return _composites ? _composites->Size() : 0;
}

// Empties the grid but not the command list; that was left empty by the EndFrame before, so the
// two start the frame in step.
void SdlPainter::BeginFrame(Rgba background, const SDL_Rect& viewport, BackgroundScope scope) {
    _background = background;
    _backgroundArea = viewport;
    _backgroundScope = scope;
    _backgroundPending = true;
    if (!_composites)
        return;
    // Rounded up so that a partial cell at the edge counts: 1000 pixels give (1000 + 31) / 32 = 32
    // columns, the last one 8 pixels wide.
    _gridColumns = (_view.PixelWidth() + GRID_PIXELS - 1) / GRID_PIXELS;
    _gridRows = (_view.PixelHeight() + GRID_PIXELS - 1) / GRID_PIXELS;
    _grid.resize(static_cast<size_t>(_gridColumns) * static_cast<size_t>(_gridRows));
    // Cells are cleared one by one rather than rebuilt, which keeps their memory for the next
    // frame. Old indices have to go, since they would point into a new command list.
    for (std::vector<uint32_t>& cell : _grid)
        cell.clear();
}

// Adds the command on top of those already kept, then lists its index in the cells it reaches.
// Indices grow with each call, so a cell's list runs from bottom to top, which TopmostUnder relies
// on.
void SdlPainter::Keep(const DrawCommand& command) const {
    _frame.Add(command);
    if (!_composites || _gridColumns <= 0 || _gridRows <= 0)
        return;
    // Read back from the stored command, because the drawing methods here leave the bounds of the
    // one they pass unset.
    const SDL_Rect& reach = _frame.commands.back().bounds;
    if (reach.w <= 0 || reach.h <= 0)
        return;
    // Parts beyond the drawable are filed in the edge cells. With x = -40 and a width of 100, the
    // columns are -1, clamped to 0, and 59 / 32 = 1. The last pixel is x + w - 1, so a picture 32
    // wide at 0 stays in one column.
    const int left = std::clamp(reach.x / GRID_PIXELS, 0, _gridColumns - 1);
    const int right = std::clamp((reach.x + reach.w - 1) / GRID_PIXELS, 0, _gridColumns - 1);
    const int top = std::clamp(reach.y / GRID_PIXELS, 0, _gridRows - 1);
    const int bottom = std::clamp((reach.y + reach.h - 1) / GRID_PIXELS, 0, _gridRows - 1);
    const auto index = static_cast<uint32_t>(_frame.commands.size() - 1);
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            _grid[static_cast<size_t>(row * _gridColumns + column)].push_back(index);
}

// Looks for the highest index among the cells under `place`. The pointer returned leads into the
// frame's command list, so it is good only until the next Keep, which may move the list.
const DrawCommand* SdlPainter::TopmostUnder(const SDL_Rect& place) const {
    // A negative origin would give a negative cell index, so it is refused. A place starting
    // beyond the right or bottom edge needs no test: its first cell then lies past the last one,
    // the loops don't run and the result is null.
    if (_gridColumns <= 0 || _gridRows <= 0 || place.w <= 0 || place.h <= 0 || place.x < 0 ||
        place.y < 0)
        return nullptr;
    const int left = place.x / GRID_PIXELS;
    const int right = std::min((place.x + place.w - 1) / GRID_PIXELS, _gridColumns - 1);
    const int top = place.y / GRID_PIXELS;
    const int bottom = std::min((place.y + place.h - 1) / GRID_PIXELS, _gridRows - 1);
    // Every command reaching into `place` is listed in a cell that `place` reaches into.
    const DrawCommand* topmost = nullptr;
    // Signed and wider than the indices, so that -1 lies below the first index, 0.
    int64_t topmostIndex = -1;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            const std::vector<uint32_t>& cell =
                _grid[static_cast<size_t>(row * _gridColumns + column)];
            // Walked from the newest command down, so the first hit is the cell's topmost. The
            // bounds are still tested, as sharing a cell does not mean touching: two small
            // pictures can sit in opposite corners of it.
            for (auto it = cell.rbegin(); it != cell.rend(); ++it) {
                // Older commands can't beat the best found so far. With 12 as the best and a cell
                // ending in 9, 40, only 40 is tested; at 9 the search leaves the cell.
                if (static_cast<int64_t>(*it) <= topmostIndex)
                    break;
                const DrawCommand& command = _frame.commands[*it];
                if (SDL_HasIntersection(&command.bounds, &place)) {
                    topmost = &command;
                    topmostIndex = *it;
                    break;
                }
            }
        }
    return topmost;
}

// Needs no call for the held-back background: the drawing methods settle it before they keep a
// command, so once a command is found under the place it is no longer pending.
bool SdlPainter::DrawComposite(SDL_Texture* texture, const SDL_FRect& target) const {
    if (!_composites)
        return false;
    // The casts lose nothing, because DrawSprite passes a rectangle of whole pixels.
    const SDL_Rect place{static_cast<int>(target.x), static_cast<int>(target.y),
                         static_cast<int>(target.w), static_cast<int>(target.h)};
    const DrawCommand* under = TopmostUnder(place);
    if (!under || !CompositeCache::CanCarry(*under, place))
        return false;
    SDL_Texture* composite = _composites->Get(*under, texture, place);
    if (!composite)
        return false;
    // Copied without blending or tint, since the picture below is already blended in. The copy is
    // kept as a command of its own, so a later sprite over the same place can find it as its
    // topmost.
    Copy(composite, SDL_Rect{0, 0, place.w, place.h}, target, SDL_Color{255, 255, 255, 255},
         SDL_BLENDMODE_NONE);
    return true;
}

void SdlPainter::FillBackground() const {
    if (!_backgroundPending)
        return;
    // Lowered here and raised again only by BeginFrame, so a frame gets at most one background
    // command.
    _backgroundPending = false;
    DrawCommand command;
    command.colour =
        SDL_Color{Channel(_background.r), Channel(_background.g), Channel(_background.b), 255};
    // A clear ignores the clip, so in a whole redraw it also paints outside the viewport. The
    // viewport fill leaves the letterbox bars alone.
    if (_backgroundScope == BackgroundScope::WholeDrawable) {
        command.kind = DrawCommand::Kind::Clear;
        command.target = SDL_FRect{0, 0, static_cast<float>(_view.PixelWidth()),
                                   static_cast<float>(_view.PixelHeight())};
    } else {
        command.target =
            SDL_FRect{static_cast<float>(_backgroundArea.x), static_cast<float>(_backgroundArea.y),
                      static_cast<float>(_backgroundArea.w), static_cast<float>(_backgroundArea.h)};
    }
    Keep(command);
}

void SdlPainter::CoverOrFillBackground(const SDL_FRect& area) const {
    if (!_backgroundPending)
        return;
    // Dropping the background is right only because the callers go on to draw `area` opaquely. For
    // a viewport of 800 by 600 at 0, an area from -10 to 810 covers it across, while one starting
    // at 0.5 does not and gets the fill beneath it.
    const bool covers =
        area.x <= static_cast<float>(_backgroundArea.x) &&
        area.y <= static_cast<float>(_backgroundArea.y) &&
        area.x + area.w >= static_cast<float>(_backgroundArea.x + _backgroundArea.w) &&
        area.y + area.h >= static_cast<float>(_backgroundArea.y + _backgroundArea.h);
    if (covers)
        _backgroundPending = false;
    else
        FillBackground();
}

bool SdlPainter::Visible(const SDL_FRect& target) const {
    // Written as a negated comparison so that a size that is not a number is turned away too.
    if (!(target.w > 0.01f) || !(target.h > 0.01f))
        return false;
    // A rotated picture can reach out by up to half its diagonal beyond its rectangle.
    const float reach = 0.5f * std::sqrt(target.w * target.w + target.h * target.h);
    // Tests the circle around the rectangle, so it may say yes to a picture just outside but
    // unturned. One 30 by 40 at x = -35 has its centre at -20 and a reach of 25; it counts as
    // visible although its right edge is at -5.
    const float cx = target.x + target.w * 0.5f;
    const float cy = target.y + target.h * 0.5f;
    return cx + reach >= 0 && cy + reach >= 0 &&
           cx - reach <= static_cast<float>(_view.PixelWidth()) &&
           cy - reach <= static_cast<float>(_view.PixelHeight());
}

void SdlPainter::Draw(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target,
                      double angle, SDL_FPoint centre, SDL_RendererFlip flip, Rgba colour) const {
    if (!texture || colour.a <= 0 || !Visible(target))
        return;
    FillBackground();
    const SDL_Color modulation{Channel(colour.r), Channel(colour.g), Channel(colour.b),
                               Channel(colour.a)};
    // Taken from the texture now and stored in the command, because the mode may be changed again
    // before the replay. Callers that want a certain mode set it on the texture before calling.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_Rect whole{0, 0, 0, 0};
    // The command stores its source by value, so a null one, meaning the whole texture, is
    // replaced by the texture's real size.
    if (!source) {
        SDL_QueryTexture(texture, nullptr, nullptr, &whole.w, &whole.h);
        source = &whole;
    }
    // Turned and flipped pictures are kept uncut: the centre and the mirroring refer to the full
    // rectangle, and trimming it would shift them.
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        CopyClipped(texture, *source, target, modulation, blend);
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::CopyTurned;
    command.texture = texture;
    command.stamp = TextureStamp::Of(texture);
    command.colour = modulation;
    command.blend = blend;
    command.source = *source;
    command.target = target;
    command.angle = angle;
    command.centre = centre;
    command.flip = flip;
    Keep(command);
}

// Checks neither visibility nor the background; callers have to settle both first.
void SdlPainter::Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target,
                      SDL_Color modulation, SDL_BlendMode blend) const {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Copy;
    command.texture = texture;
    command.stamp = TextureStamp::Of(texture);
    command.colour = modulation;
    command.blend = blend;
    command.source = source;
    command.target = target;
    Keep(command);
}

void SdlPainter::CopyClipped(SDL_Texture* texture, const SDL_Rect& whole, const SDL_FRect& target,
                             SDL_Color modulation, SDL_BlendMode blend) const {
    const SDL_Rect* source = &whole;
    const Letterbox::Rect& area = _view.Viewport();
    const bool inside = target.x >= area.x && target.y >= area.y &&
                        target.x + target.w <= area.x + area.width &&
                        target.y + target.h <= area.y + area.height;
    // An empty source goes through uncut, as the scale below would divide by its size. The
    // target's size is no risk, since Draw has already turned away anything 0.01 or smaller.
    if (inside || source->w <= 0 || source->h <= 0) {
        Copy(texture, *source, target, modulation, blend);
        return;
    }
    // The software renderer copies a picture that sticks out of the screen through a scratch
    // surface of its whole size: cut it to the source pixels that can be seen (rounded outward,
    // so the mapping stays exact) before handing it over.
    const float perPixelX = target.w / static_cast<float>(source->w);
    const float perPixelY = target.h / static_cast<float>(source->h);
    // A source 100 wide drawn 400 wide at x = -50, on a screen from 0 to 320, has 4 screen pixels
    // to each of its own. It starts at floor(50 / 4) = 12 and ends at ceil(370 / 4) = 93, and
    // these 81 pixels are placed from -2 to 322.
    const int first = std::max(0, static_cast<int>(std::floor((area.x - target.x) / perPixelX)));
    const int last = std::min(
        source->w, static_cast<int>(std::ceil((area.x + area.width - target.x) / perPixelX)));
    const int top = std::max(0, static_cast<int>(std::floor((area.y - target.y) / perPixelY)));
    const int bottom = std::min(
        source->h, static_cast<int>(std::ceil((area.y + area.height - target.y) / perPixelY)));
    // Happens for a picture lying wholly in the letterbox bars: Visible measures against the
    // drawable, not the logical screen.
    if (last <= first || bottom <= top)
        return;
    const SDL_Rect part{source->x + first, source->y + top, last - first, bottom - top};
    const SDL_FRect place{target.x + static_cast<float>(first) * perPixelX,
                          target.y + static_cast<float>(top) * perPixelY,
                          static_cast<float>(part.w) * perPixelX,
                          static_cast<float>(part.h) * perPixelY};
    Copy(texture, part, place, modulation, blend);
}

void SdlPainter::DrawSprite(const std::shared_ptr<Texture>& texture, const SDL_Rect& source,
                            const SDL_FRect& target, double angle, SDL_FPoint centre,
                            SDL_RendererFlip flip, Rgba colour) const {
    if (!texture || colour.a <= 0 || !Visible(target))
        return;
    // One colour looks the same however it is scaled or flipped, but a turned rectangle can't be
    // drawn by Fill, so this holds only without an angle.
    if (angle == 0) {
        if (const std::optional<Rgba> uniform = _textures.UniformColour(texture)) {
            Fill(target, Rgba{uniform->r * colour.r, uniform->g * colour.g, uniform->b * colour.b,
                              uniform->a * colour.a});
            return;
        }
    }
    float width = std::round(target.w);
    float height = std::round(target.h);
    const bool untinted = colour.r >= 1 && colour.g >= 1 && colour.b >= 1 && colour.a >= 1;
    // Drawn at its own size and colour, a picture gains nothing from a baked copy.
    const bool native =
        untinted && static_cast<int>(width) == source.w && static_cast<int>(height) == source.h;
    // A picture that rounds to no width or height has nothing to bake and is drawn at its
    // fractional size at the end.
    if (_bakeSprites && !native && width >= 1 && height >= 1) {
        // A size in motion is baked in steps (BakeSize), centred where the exact size would be.
        const TextureCache::BakeExtent bake = _textures.BakeSize(
            texture, source, static_cast<int>(width), static_cast<int>(height), colour);
        float wholeX = std::round(target.x);
        float wholeY = std::round(target.y);
        // The difference is shared between both sides. A target at 100, 61.3 wide and baked at 64,
        // starts at round(100 - 1.35) = 99.
        if (bake.width != static_cast<int>(width))
            wholeX = std::round(target.x + (target.w - static_cast<float>(bake.width)) / 2);
        if (bake.height != static_cast<int>(height))
            wholeY = std::round(target.y + (target.h - static_cast<float>(bake.height)) / 2);
        width = static_cast<float>(bake.width);
        height = static_cast<float>(bake.height);
        // Only the part inside the logical screen is baked (a backdrop may be many screens wide);
        // a turning picture needs all of itself.
        const SDL_FRect whole{wholeX, wholeY, width, height};
        // Counted from the baked picture's own corner, not the screen's. A backdrop 3000 wide at
        // -500 on a screen from 0 to 800 gets a window at 500, 800 wide, and is then drawn at -500
        // + 500 = 0.
        SDL_Rect window{0, 0, static_cast<int>(width), static_cast<int>(height)};
        if (angle == 0) {
            const Letterbox::Rect& area = _view.Viewport();
            const float left = std::max(whole.x, std::round(area.x));
            const float top = std::max(whole.y, std::round(area.y));
            const float right = std::min(whole.x + whole.w, std::round(area.x + area.width));
            const float bottom = std::min(whole.y + whole.h, std::round(area.y + area.height));
            if (right <= left || bottom <= top)
                return;
            window = SDL_Rect{static_cast<int>(left - whole.x), static_cast<int>(top - whole.y),
                              static_cast<int>(right - left), static_cast<int>(bottom - top)};
        }
        const TextureCache::Baked baked = _textures.GetBaked(
            texture, source, static_cast<int>(width), static_cast<int>(height), window, colour);
        if (baked.texture) {
            // Whole pixels: the baked copy is drawn 1:1, which the software blitter does fastest.
            const SDL_FRect exact{whole.x + static_cast<float>(window.x),
                                  whole.y + static_cast<float>(window.y),
                                  static_cast<float>(window.w), static_cast<float>(window.h)};
            // The centre was given for the exact size, so it is scaled to the baked one: 30 in a
            // width of 60 becomes 32 in 64.
            const SDL_FPoint turn{centre.x * width / target.w, centre.y * height / target.h};
            const bool unturned = angle == 0 && flip == SDL_FLIP_NONE;
            const bool opaque = baked.opaque.w == static_cast<int>(exact.w) &&
                                baked.opaque.h == static_cast<int>(exact.h);
            // A fully opaque picture hides what is below it, so blending it ahead of time would
            // gain nothing; it goes on to DrawSplit as a plain copy.
            if (unturned && !opaque && DrawComposite(baked.texture, exact))
                return;
            if (baked.opaque.w > 0 && unturned) {
                DrawSplit(baked.texture, baked.opaque, baked.core, exact);
            } else {
                // Draw takes the blend mode from the texture, so it is set first. The tint is
                // white because the colour is already in the baked copy.
                SDL_SetTextureBlendMode(baked.texture, SDL_BLENDMODE_BLEND);
                Draw(baked.texture, nullptr, exact, angle, turn, flip, Rgba{1, 1, 1, 1});
            }
            return;
        }
    }
    // Reached without baking, at native size and colour, below one pixel, or when no baked copy
    // came back. Draw itself turns away a null texture.
    Draw(_textures.Get(texture), &source, target, angle, centre, flip, colour);
}

// Splits the picture so that the opaque part avoids the cost of blending. `core` is given in the
// picture's pixels, while `coreTexture` holds that part alone and is read from its own corner.
void SdlPainter::DrawSplit(SDL_Texture* texture, const SDL_Rect& core, SDL_Texture* coreTexture,
                           const SDL_FRect& target) const {
    const SDL_FRect corePlace{target.x + static_cast<float>(core.x),
                              target.y + static_cast<float>(core.y), static_cast<float>(core.w),
                              static_cast<float>(core.h)};
    // Comes before any copy, since a background kept later would paint over them. The core alone
    // decides whether it can be dropped, as the rim lets it show through.
    CoverOrFillBackground(corePlace);
    const int width = static_cast<int>(target.w);
    const int height = static_cast<int>(target.h);
    constexpr SDL_Color UNMODULATED{255, 255, 255, 255};
    // The lambda captures this by reference: the core is copied unblended, and the change further
    // down makes the strips blend.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    auto copy = [&](const SDL_Rect& part) {
        if (part.w <= 0 || part.h <= 0)
            return;
        const SDL_FRect place{target.x + static_cast<float>(part.x),
                              target.y + static_cast<float>(part.y), static_cast<float>(part.w),
                              static_cast<float>(part.h)};
        Copy(texture, part, place, UNMODULATED, blend);
    };
    if (coreTexture)
        Copy(coreTexture, SDL_Rect{0, 0, core.w, core.h}, corePlace, UNMODULATED,
             SDL_BLENDMODE_NONE);
    if (coreTexture && core.w == width && core.h == height)
        return;
    if (!coreTexture) {
        copy(core);
        if (core.w == width && core.h == height)
            return;
    }
    blend = SDL_BLENDMODE_BLEND;
    // The strips must not overlap, or their pixels would be blended twice. With a picture of 100
    // by 80 and a core of 80 by 70 at 10, 5, the top and bottom strips are 100 by 5 and the sides
    // 10 by 70. Empty strips are skipped by the lambda.
    copy(SDL_Rect{0, 0, width, core.y});
    copy(SDL_Rect{0, core.y + core.h, width, height - core.y - core.h});
    copy(SDL_Rect{0, core.y, core.x, core.h});
    copy(SDL_Rect{core.x + core.w, core.y, width - core.x - core.w, core.h});
}

void SdlPainter::DrawSliced(const std::shared_ptr<Texture>& texture, const SDL_Rect& source,
                            float sourceBorder, float targetBorder, const SDL_FRect& target,
                            Rgba colour) const {
    if (!texture || colour.a <= 0 || !Visible(target))
        return;
    // At most half the shorter side, so opposite corners never share source pixels: a region of 20
    // by 10 with a border of 8 is cut at 5, which leaves its middle row empty.
    const int sb = std::clamp(static_cast<int>(std::lround(sourceBorder)), 0,
                              std::min(source.w, source.h) / 2);
    const float tb = std::min({targetBorder, target.w * 0.5f, target.h * 0.5f});
    // Without a border on either side there are no corners to keep, and the region is stretched as
    // one picture.
    if (sb <= 0 || tb <= 0) {
        DrawSprite(texture, source, target, 0, SDL_FPoint{0, 0}, SDL_FLIP_NONE, colour);
        return;
    }
    // Whole pixels, so the nine pieces meet without seams.
    const int sx[4] = {source.x, source.x + sb, source.x + source.w - sb, source.x + source.w};
    const int sy[4] = {source.y, source.y + sb, source.y + source.h - sb, source.y + source.h};
    // The far edges are rounded from their own position, not from a rounded width. A target at
    // 10.4, 50.3 wide, with a border of 8, gives the edges 10, 18, 53 and 61.
    const float left = std::round(target.x), top = std::round(target.y);
    const float right = std::round(target.x + target.w), bottom = std::round(target.y + target.h);
    const float border = std::round(tb);
    const float tx[4] = {left, left + border, right - border, right};
    const float ty[4] = {top, top + border, bottom - border, bottom};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const SDL_Rect piece{sx[column], sy[row], sx[column + 1] - sx[column],
                                 sy[row + 1] - sy[row]};
            const SDL_FRect place{tx[column], ty[row], tx[column + 1] - tx[column],
                                  ty[row + 1] - ty[row]};
            // Rounding the border can use up the whole middle of a small panel, and the clamp
            // above can empty the source's.
            if (piece.w <= 0 || piece.h <= 0 || place.w <= 0 || place.h <= 0)
                continue;
            // The stretched middle and edges of a panel are usually one colour: a fill is far
            // cheaper than a scaled copy.
            if (const std::optional<Rgba> uniform = _textures.UniformColour(texture, piece))
                Fill(place, Rgba{uniform->r * colour.r, uniform->g * colour.g,
                                 uniform->b * colour.b, uniform->a * colour.a});
            else
                DrawSprite(texture, piece, place, 0, SDL_FPoint{0, 0}, SDL_FLIP_NONE, colour);
        }
    }
}

void SdlPainter::Fill(const SDL_FRect& target, Rgba colour) const {
    if (colour.a <= 0 || !Visible(target))
        return;
    // An opaque fill can stand in for the background; a translucent one needs it underneath. The
    // test is on the alpha before rounding, so 0.999 is still blended although its byte is 255.
    if (colour.a >= 1)
        CoverOrFillBackground(target);
    else
        FillBackground();
    DrawCommand command;
    command.blend = colour.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    command.colour =
        SDL_Color{Channel(colour.r), Channel(colour.g), Channel(colour.b), Channel(colour.a)};
    command.target = target;
    Keep(command);
}

// Vertices of all geometry share one list in the frame, and a command names its range by offset,
// which stays right when the list grows and moves. There is no visibility test here.
void SdlPainter::DrawGeometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices) const {
    if (!texture || vertices.empty())
        return;
    FillBackground();
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blend);
    DrawCommand command;
    command.kind = DrawCommand::Kind::Geometry;
    command.texture = texture;
    command.stamp = TextureStamp::Of(texture);
    command.blend = blend;
    // Read before the insert, so it points at the first new vertex: with 6 already held, 12 more
    // give a start of 6 and a count of 12.
    command.firstVertex = static_cast<uint32_t>(_frame.vertices.size());
    command.vertexCount = static_cast<uint32_t>(vertices.size());
    _frame.vertices.insert(_frame.vertices.end(), vertices.begin(), vertices.end());
    Keep(command);
}

// `list` has to be the one the command was kept in, since its vertex offset means nothing in
// another.
void SdlPainter::Replay(const DrawCommand& command, const DrawCommandList& list,
                        const SDL_Rect* cut) const {
    const SDL_Color& colour = command.colour;
    switch (command.kind) {
    case DrawCommand::Kind::Clear:
        SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, colour.a);
        // A clear ignores the clip rectangle; cut to a part of the frame it is a fill.
        if (!cut) {
            SDL_RenderClear(_renderer);
            break;
        }
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(_renderer, cut);
        break;
    case DrawCommand::Kind::Fill:
        SDL_SetRenderDrawBlendMode(_renderer, command.blend);
        SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRectF(_renderer, &command.target);
        break;
    case DrawCommand::Kind::Copy:
    case DrawCommand::Kind::CopyTurned:
    case DrawCommand::Kind::Geometry:
        // Set anew for each command, because one texture can appear in the list with different
        // tints and blend modes.
        SDL_SetTextureColorMod(command.texture, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(command.texture, colour.a);
        SDL_SetTextureBlendMode(command.texture, command.blend);
        if (command.kind == DrawCommand::Kind::Copy)
            SDL_RenderCopyF(_renderer, command.texture, &command.source, &command.target);
        else if (command.kind == DrawCommand::Kind::CopyTurned)
            SDL_RenderCopyExF(_renderer, command.texture, &command.source, &command.target,
                              command.angle, &command.centre, command.flip);
        else
            SDL_RenderGeometry(_renderer, command.texture,
                               list.vertices.data() + command.firstVertex,
                               static_cast<int>(command.vertexCount), nullptr, 0);
        break;
    }
}

void SdlPainter::EndFrame(Redraw redraw) {
    // A frame in which nothing was drawn still gets its background this way.
    FillBackground();
    const SDL_Rect& area = _backgroundArea;
    _damage.clear();
    // The first frame is drawn whole even when only changes are asked for, as there is nothing to
    // compare it with.
    if (redraw == Redraw::Changes && _previousValid) {
        FrameDamage::Between(_previous, _frame, area, _damage);
    } else {
        SDL_RenderSetClipRect(_renderer, &area);
        for (const DrawCommand& command : _frame.commands)
            Replay(command, _frame, nullptr);
        _damage.assign(1, area);
    }
    if (redraw == Redraw::Changes && _previousValid) {
        // Within a rectangle the commands run in their kept order, bottom to top, including
        // unchanged ones, because blended pictures need what lies below them redrawn first. The
        // clip protects the pixels around it. With no damage, nothing is drawn.
        for (const SDL_Rect& rect : _damage) {
            SDL_RenderSetClipRect(_renderer, &rect);
            for (const DrawCommand& command : _frame.commands)
                if (SDL_HasIntersection(&command.bounds, &rect))
                    Replay(command, _frame, &rect);
        }
    }
    // Comes after the replay, which reads _frame. The older list lands in _frame and is emptied,
    // ready for the next frame.
    std::swap(_previous, _frame);
    _previousValid = true;
    _frame.Clear();
    if (_composites)
        _composites->EndFrame();
}
