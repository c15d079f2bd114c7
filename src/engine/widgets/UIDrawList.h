#pragma once

#include "base/Vec2.h"
#include "engine/Handle.h"
#include "engine/widgets/UIDrawItem.h"

#include <optional>
#include <vector>

class Canvas;
class Graphic;
class World;

// The screen-space pass in drawing order, so every backend draws the same: root canvases by
// ascending sortingOrder (then creation order); inside each, the hierarchy depth-first, an
// object's graphics (in component order) before its children, later siblings on top; only
// enabled graphics on active objects, with an effective alpha above 0; then the GUI labels of
// the current frame, in the order they were drawn, with their rectangles turned to y up.
// Draw the items in the order given, each one over the ones before.
class UIDrawList {
public:
    // Where an image item's picture lands, the same for every backend: the part of the sprite's
    // texture (whole texture pixels, counted from the top row) and the logical rectangle (y up)
    // it fills, after keeping the aspect and cutting a horizontal or vertical fill.
    struct ImagePlace {
        enum class Shape { Plain, Sliced, Radial };

        Shape shape = Shape::Plain;
        float sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
        Rect target;
        // Sliced: the corners' size in texture pixels and in logical pixels.
        float sourceBorder = 0;
        float border = 0;
        // Radial: the part of the full turn shown, clockwise from the top.
        float fill = 1;
    };

    static std::vector<UIDrawItem> Build(World& world);
    // Hands each visible item (alpha above 0) to `drawImage(item)` or `drawText(item)` in
    // drawing order.
    template <class DrawImage, class DrawText>
    static void Draw(World& world, DrawImage&& drawImage, DrawText&& drawText);
    // One canvas's items only, in drawing order.
    static void AppendCanvas(const Canvas& canvas, std::vector<UIDrawItem>& out);
    // Hit tests: the graphics of one canvas that take pointer hits and whose screen rectangle
    // holds the point, transparent ones included, in drawing order.
    // None for a plain rectangle (no sprite), a picture with no area, or an empty fill.
    static std::optional<ImagePlace> PlaceImage(const UIDrawItem& item);
    // Column (0 left, 1 centre, 2 right) and row (0 top, 1 middle, 2 bottom) of an alignment.
    static int AlignmentColumn(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }
    static int AlignmentRow(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }
    static void AppendHits(const Canvas& canvas, Vec2 screenPoint,
                           std::vector<Handle<Graphic>>& out);
};

template <class DrawImage, class DrawText>
void UIDrawList::Draw(World& world, DrawImage&& drawImage, DrawText&& drawText) {
    for (const UIDrawItem& item : Build(world)) {
        if (item.color.a <= 0)
            continue;
        if (item.kind == UIDrawItem::Kind::Image)
            drawImage(item);
        else
            drawText(item);
    }
}
