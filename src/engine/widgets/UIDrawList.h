#pragma once

#include "base/Vec2.h"
#include "engine/Handle.h"
#include "engine/widgets/UIDrawItem.h"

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
    static std::vector<UIDrawItem> Build(World& world);
    // One canvas's items only, in drawing order.
    static void AppendCanvas(const Canvas& canvas, std::vector<UIDrawItem>& out);
    // Hit tests: the graphics of one canvas that take pointer hits and whose screen rectangle
    // holds the point, transparent ones included, in drawing order.
    static void AppendHits(const Canvas& canvas, Vec2 screenPoint,
                           std::vector<Handle<Graphic>>& out);
};
