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
    const Vec2 topLeft = painter.View().LogicalToPixel(Vec2{rect.x, rect.y + rect.height});
    const float scale = painter.View().Scale();
    return SDL_FRect{topLeft.x, topLeft.y, rect.width * scale, rect.height * scale};
}

int Column(TextAnchor anchor) {
    return static_cast<int>(anchor) % 3;
}
int Row(TextAnchor anchor) {
    return static_cast<int>(anchor) / 3;
}
} // namespace

void UiDrawer::Draw(World& world, const SdlPainter& painter) {
    _lastDrawCount = 0;
    for (const UIDrawItem& item : UIDrawList::Build(world)) {
        if (item.color.a <= 0)
            continue;
        if (item.kind == UIDrawItem::Kind::Image)
            DrawImage(item, painter);
        else
            DrawText(item, painter);
    }
}

void UiDrawer::DrawImage(const UIDrawItem& item, const SdlPainter& painter) {
    SDL_FRect target = PixelRect(item.rect, painter);
    if (!item.sprite) {
        ++_lastDrawCount;
        painter.Fill(target, item.color);
        return;
    }
    const Sprite& sprite = *item.sprite;
    if (!sprite.texture)
        return;
    const int textureHeight = sprite.texture->Height();
    SDL_Rect source{static_cast<int>(std::lround(sprite.rectX)),
                    static_cast<int>(std::lround(textureHeight - sprite.rectY - sprite.rectHeight)),
                    static_cast<int>(std::lround(sprite.rectWidth)),
                    static_cast<int>(std::lround(sprite.rectHeight))};
    if (source.w <= 0 || source.h <= 0)
        return;
    if (item.preserveAspect && item.imageType != Image::Type::Sliced) {
        const float aspect = static_cast<float>(source.w) / static_cast<float>(source.h);
        const float width = std::min(target.w, target.h * aspect);
        const float height = width / aspect;
        target = SDL_FRect{target.x + (target.w - width) * 0.5f,
                           target.y + (target.h - height) * 0.5f, width, height};
    }
    ++_lastDrawCount;
    if (item.imageType == Image::Type::Sliced) {
        painter.DrawSliced(sprite.texture, source, sprite.border,
                           sprite.border * item.scale * painter.View().Scale(), target, item.color);
        return;
    }
    if (item.imageType != Image::Type::Filled) {
        painter.DrawSprite(sprite.texture, source, target, 0, SDL_FPoint{0, 0}, SDL_FLIP_NONE,
                           item.color);
        return;
    }
    const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (fill <= 0)
        return;
    if (item.fillMethod == Image::FillMethod::Radial360) {
        DrawRadial(painter.Textures().Get(sprite.texture), source, sprite.texture->Width(),
                   textureHeight, target, item, painter);
        return;
    }
    // Cut the same fraction off the picture and off its place on the screen (both y down).
    SDL_Rect part = source;
    SDL_FRect place = target;
    if (item.fillMethod == Image::FillMethod::Horizontal) {
        part.w = std::max(1, static_cast<int>(std::lround(source.w * fill)));
        place.w = target.w * fill;
        if (item.fillOrigin == 1) {
            part.x = source.x + source.w - part.w;
            place.x = target.x + target.w - place.w;
        }
    } else {
        part.h = std::max(1, static_cast<int>(std::lround(source.h * fill)));
        place.h = target.h * fill;
        if (item.fillOrigin == 0) {
            part.y = source.y + source.h - part.h;
            place.y = target.y + target.h - place.h;
        }
    }
    painter.DrawSprite(sprite.texture, part, place, 0, SDL_FPoint{0, 0}, SDL_FLIP_NONE, item.color);
}

void UiDrawer::DrawRadial(SDL_Texture* texture, const SDL_Rect& source, int textureWidth,
                          int textureHeight, const SDL_FRect& target, const UIDrawItem& item,
                          const SdlPainter& painter) {
    if (!texture)
        return;
    const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
    const SDL_Color colour{SdlPainter::Channel(item.color.r), SdlPainter::Channel(item.color.g),
                           SdlPainter::Channel(item.color.b), SdlPainter::Channel(item.color.a)};
    // A point of the rectangle at fractions (u, v) from its top-left, with its texture point.
    auto vertex = [&](float u, float v) {
        return SDL_Vertex{
            SDL_FPoint{target.x + u * target.w, target.y + v * target.h}, colour,
            SDL_FPoint{(static_cast<float>(source.x) + u * static_cast<float>(source.w)) /
                           static_cast<float>(textureWidth),
                       (static_cast<float>(source.y) + v * static_cast<float>(source.h)) /
                           static_cast<float>(textureHeight)}};
    };
    // The point on the rectangle's edge in the direction of `angle`, clockwise from the top.
    auto edge = [&](float angle) {
        const float dx = std::sin(angle);
        const float dy = -std::cos(angle);
        const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return vertex(0.5f + dx * reach, 0.5f + dy * reach);
    };
    const int segments = std::max(1, static_cast<int>(std::ceil(RADIAL_SEGMENTS * fill)));
    const float sweep = fill * 2 * std::numbers::pi_v<float>;
    _vertices.clear();
    const SDL_Vertex centre = vertex(0.5f, 0.5f);
    for (int i = 0; i < segments; ++i) {
        _vertices.push_back(centre);
        _vertices.push_back(edge(sweep * static_cast<float>(i) / static_cast<float>(segments)));
        _vertices.push_back(edge(sweep * static_cast<float>(i + 1) / static_cast<float>(segments)));
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(painter.Renderer(), texture, _vertices.data(),
                       static_cast<int>(_vertices.size()), nullptr, 0);
}

void UiDrawer::DrawText(const UIDrawItem& item, const SdlPainter& painter) {
    const SDL_FRect box = PixelRect(item.rect, painter);
    const float scale = painter.View().Scale();
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(item.fontSize) * scale)));
    const int column = Column(item.alignment);
    const auto align = static_cast<TextCache::Align>(column);
    // GUI labels keep to one line unless they carry their own breaks.
    const int wrap = item.kind == UIDrawItem::Kind::Text ? static_cast<int>(std::floor(box.w)) : 0;
    const TextCache::Image image = _text.Get(item.text, pixelSize, item.bold, wrap, align);
    if (!image.texture)
        return;
    const float width = static_cast<float>(image.width);
    const float height = static_cast<float>(image.height);
    const float x = column == 0   ? box.x
                    : column == 1 ? box.x + (box.w - width) * 0.5f
                                  : box.x + box.w - width;
    const int row = Row(item.alignment);
    const float y = row == 0   ? box.y
                    : row == 1 ? box.y + (box.h - height) * 0.5f
                               : box.y + box.h - height;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    const SDL_FRect target{std::round(x), std::round(y), width, height};
    ++_lastDrawCount;
    painter.Draw(image.texture, nullptr, target, 0, SDL_FPoint{0, 0}, SDL_FLIP_NONE, item.color);
}
