/*
 * Turns the items of the UI draw list into painter calls, with one callback for pictures and one
 * for text. Both convert the item's logical rectangle to canvas pixels through the painter's
 * current letterbox, so the view has to be up to date before the pass starts. No state is kept
 * between items or frames.
 */
#include "engine/backends/web/CanvasUiDrawer.h"

#include "engine/backends/web/CanvasPainter.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/UIDrawList.h"

#include <algorithm>
#include <cmath>

namespace {
CanvasPainter::Rect PixelRect(const Rect& rect, const CanvasPainter& painter) {
    return painter.View().LogicalToPixel(rect.x, rect.y, rect.width, rect.height);
}
} // namespace

void CanvasUiDrawer::Draw(World& world, CanvasPainter& painter) {
    UIDrawList::Draw(
        world, [&](const UIDrawItem& item) { DrawImage(item, painter); },
        [&](const UIDrawItem& item) { DrawText(item, painter); });
}

void CanvasUiDrawer::DrawImage(const UIDrawItem& item, CanvasPainter& painter) {
    if (!item.sprite) {
        painter.Fill(PixelRect(item.rect, painter), item.color);
        return;
    }
    const int id = painter.TextureId(item.sprite->texture);
    // Placing is skipped when the texture has no id; either an id of 0 or an empty place leaves
    // the item undrawn.
    const auto place = id != 0 ? UIDrawList::PlaceImage(item) : std::nullopt;
    if (!place)
        return;
    const CanvasPainter::Rect source{place->sourceX, place->sourceY, place->sourceWidth,
                                     place->sourceHeight};
    const CanvasPainter::Rect target = PixelRect(place->target, painter);
    switch (place->shape) {
    case UIDrawList::ImagePlace::Shape::Sliced:
        // The source border stays in texture pixels, while the target border is logical and needs
        // the scale: 8 at scale 1.5 becomes 12 canvas pixels.
        painter.DrawSliced(id, source, place->sourceBorder, target,
                           place->border * painter.View().Scale(), item.color);
        break;
    case UIDrawList::ImagePlace::Shape::Radial:
        painter.DrawRadial(id, source, target, place->fill, item.color);
        break;
    case UIDrawList::ImagePlace::Shape::Plain:
        painter.DrawImage(id, source, target, item.color);
        break;
    }
}

void CanvasUiDrawer::DrawText(const UIDrawItem& item, CanvasPainter& painter) {
    if (item.text.empty())
        return;
    const CanvasPainter::Rect box = PixelRect(item.rect, painter);
    const float scale = painter.View().Scale();
    // Rounded to whole pixels, so 15 at scale 1.5 (22.5) gives 23; the floor of 1 keeps a tiny
    // canvas from asking for size 0.
    const int size =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(item.fontSize) * scale)));
    // GUI labels keep to one line unless they carry their own breaks.
    const float wrap = item.kind == UIDrawItem::Kind::Text ? std::floor(box.width) : 0.0f;
    painter.DrawText(item.text, size,
                     item.bold ? CanvasPainter::Weight::Bold : CanvasPainter::Weight::Regular, wrap,
                     UIDrawList::AlignmentColumn(item.alignment),
                     UIDrawList::AlignmentRow(item.alignment), box, item.color);
}
