/*
 * Draws a world's UI items in window pixels. UIDrawList::Draw hands each item to an image or a
 * text callback, and both first map the item's logical rectangle through the painter's view.
 * Images then go out as a flat fill, a sliced panel, a plain sprite or a radial fan, while text is
 * fetched from the text cache at its final pixel size and placed by its alignment. The draw count
 * starts again with every Draw, and the vertex buffer is shared by successive radial fills.
 */
#include "engine/backends/window/UiDrawer.h"

#include "engine/World.h"
#include "engine/backends/window/SdlPainter.h"
#include "engine/backends/window/TextCache.h"
#include "engine/backends/window/TextureCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/widgets/UIDrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Radial fills are drawn as a fan with at least this many slices over the full turn.
constexpr int RADIAL_SEGMENTS = 48;

SDL_FRect PixelRect(const Rect& rect, const SdlPainter& painter) {
    const Letterbox::Rect pixels =
        painter.View().LogicalToPixel(rect.x, rect.y, rect.width, rect.height);
    return SDL_FRect{pixels.x, pixels.y, pixels.width, pixels.height};
}
} // namespace

void UiDrawer::Draw(World& world, const SdlPainter& painter) {
    _lastDrawCount = 0;
    UIDrawList::Draw(
        world, [&](const UIDrawItem& item) { DrawImage(item, painter); },
        [&](const UIDrawItem& item) { DrawText(item, painter); });
}

void UiDrawer::DrawImage(const UIDrawItem& item, const SdlPainter& painter) {
    // An item without a sprite is a plain rectangle of its colour, so it needs no placement or
    // texture.
    if (!item.sprite) {
        ++_lastDrawCount;
        painter.Fill(PixelRect(item.rect, painter), item.color);
        return;
    }
    const auto place = UIDrawList::PlaceImage(item);
    if (!place)
        return;
    const std::shared_ptr<Texture>& texture = item.sprite->texture;
    // The casts drop fractions, so a source starting at 10.7 is read from texel 10.
    const SDL_Rect source{static_cast<int>(place->sourceX), static_cast<int>(place->sourceY),
                          static_cast<int>(place->sourceWidth),
                          static_cast<int>(place->sourceHeight)};
    const SDL_FRect target = PixelRect(place->target, painter);
    ++_lastDrawCount;
    switch (place->shape) {
    case UIDrawList::ImagePlace::Shape::Sliced:
        // The source border stays in texture pixels, but the drawn border is scaled because the
        // target is already in window pixels: 8 units at scale 1.5 become 12 pixels.
        painter.DrawSliced(texture, source, place->sourceBorder,
                           place->border * painter.View().Scale(), target, item.color);
        break;
    case UIDrawList::ImagePlace::Shape::Radial:
        // The fan is built from raw geometry, so it takes the cached texture itself, which is null
        // when the upload failed. The item has been counted by then either way.
        DrawRadial(painter.Textures().Get(texture), source, texture->Width(), texture->Height(),
                   target, place->fill, item.color, painter);
        break;
    case UIDrawList::ImagePlace::Shape::Plain:
        painter.DrawSprite(texture, source, target, 0, SDL_FPoint{0, 0}, SDL_FLIP_NONE, item.color);
        break;
    }
}

void UiDrawer::DrawRadial(SDL_Texture* texture, const SDL_Rect& source, int textureWidth,
                          int textureHeight, const SDL_FRect& target, float fill, Rgba colour,
                          const SdlPainter& painter) {
    if (!texture)
        return;
    const SDL_Color vertexColour{SdlPainter::Channel(colour.r), SdlPainter::Channel(colour.g),
                                 SdlPainter::Channel(colour.b), SdlPainter::Channel(colour.a)};
    // A point of the rectangle at fractions (u, v) from its top-left, with its texture point.
    auto vertex = [&](float u, float v) {
        // Texture points are fractions of the whole texture, not of the source region. With
        // source.x 64, source.w 32 and a texture 256 wide, u = 0.5 gives 80 / 256 = 0.3125.
        return SDL_Vertex{
            SDL_FPoint{target.x + u * target.w, target.y + v * target.h}, vertexColour,
            SDL_FPoint{(static_cast<float>(source.x) + u * static_cast<float>(source.w)) /
                           static_cast<float>(textureWidth),
                       (static_cast<float>(source.y) + v * static_cast<float>(source.h)) /
                           static_cast<float>(textureHeight)}};
    };
    // The point on the rectangle's edge in the direction of `angle`, clockwise from the top.
    auto edge = [&](float angle) {
        const float dx = std::sin(angle);
        const float dy = -std::cos(angle);
        // Stretches the unit direction until its longer component reaches half the side. At 45
        // degrees both are about 0.707, so reach is about 0.707 and the point is the top right
        // corner (1, 0). The longer component of a unit direction is never below about 0.7, so the
        // divisor cannot be zero.
        const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return vertex(0.5f + dx * reach, 0.5f + dy * reach);
    };
    // A fill of 0.25 gives 12 slices of 7.5 degrees each. The minimum of one keeps the divisions
    // by segments below valid when fill is 0.
    const int segments = std::max(1, static_cast<int>(std::ceil(RADIAL_SEGMENTS * fill)));
    const float sweep = fill * 2 * std::numbers::pi_v<float>;
    _vertices.clear();
    const SDL_Vertex centre = vertex(0.5f, 0.5f);
    // Each slice is a separate triangle of three vertices. Its end angle is computed just as the
    // next one's start, so neighbours share an edge exactly.
    for (int i = 0; i < segments; ++i) {
        _vertices.push_back(centre);
        _vertices.push_back(edge(sweep * static_cast<float>(i) / static_cast<float>(segments)));
        _vertices.push_back(edge(sweep * static_cast<float>(i + 1) / static_cast<float>(segments)));
    }
    painter.DrawGeometry(texture, _vertices);
}

void UiDrawer::DrawText(const UIDrawItem& item, const SdlPainter& painter) {
    const SDL_FRect box = PixelRect(item.rect, painter);
    const float scale = painter.View().Scale();
    // Rasterising at the scaled size lets the text be drawn 1:1 below; a tiny scale still asks for
    // at least one pixel.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(item.fontSize) * scale)));
    const int column = UIDrawList::AlignmentColumn(item.alignment);
    const auto align = static_cast<TextCache::Align>(column);
    // GUI labels keep to one line unless they carry their own breaks.
    const int wrap = item.kind == UIDrawItem::Kind::Text ? static_cast<int>(std::floor(box.w)) : 0;
    const Rgba white{1, 1, 1, 1};
    // The software renderer draws a copy with its colour in its pixels faster than it modulates.
    TextCache::Image image;
    if (painter.Software() && !(item.color == white) && item.color.a > 0)
        image = _text.GetTinted(
            item.text, pixelSize, item.bold, wrap, align,
            SDL_Color{SdlPainter::Channel(item.color.r), SdlPainter::Channel(item.color.g),
                      SdlPainter::Channel(item.color.b), SdlPainter::Channel(item.color.a)});
    const bool tinted = image.texture != nullptr;
    // Reached when no tinted copy was wanted, or when none could be had; the colour is then
    // applied while drawing.
    if (!tinted)
        image = _text.Get(item.text, pixelSize, item.bold, wrap, align);
    if (!image.texture)
        return;
    const float width = static_cast<float>(image.width);
    const float height = static_cast<float>(image.height);
    // Text wider than its box gives a negative offset when centred, so it overhangs both sides
    // equally: 240 pixels in a box of 200 start 20 to its left.
    const float x = column == 0   ? box.x
                    : column == 1 ? box.x + (box.w - width) * 0.5f
                                  : box.x + box.w - width;
    const int row = UIDrawList::AlignmentRow(item.alignment);
    const float y = row == 0   ? box.y
                    : row == 1 ? box.y + (box.h - height) * 0.5f
                               : box.y + box.h - height;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    const SDL_FRect target{std::round(x), std::round(y), width, height};
    ++_lastDrawCount;
    // A tinted copy already holds the colour and alpha in its pixels, so it is drawn with white;
    // passing the item's colour would apply it twice.
    painter.Draw(image.texture, nullptr, target, 0, SDL_FPoint{0, 0}, SDL_FLIP_NONE,
                 tinted ? white : item.color);
}
