#pragma once

#include "engine/ui/UIDrawItem.h"

#include <vector>

class Canvas;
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
    enum class Purpose {
        Draw,
        // Hit tests: only graphics that take pointer hits, transparent ones included, and
        // without copying their looks.
        HitTest,
    };
    // One canvas's items only, in drawing order.
    static void AppendCanvas(const Canvas& canvas, std::vector<UIDrawItem>& out,
                             Purpose purpose = Purpose::Draw);
};
