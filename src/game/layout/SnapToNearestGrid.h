#pragma once

#include "engine/Component.h"
#include "engine/coroutines/Routine.h"

class RectTransform;

namespace Game {

// Aligns a panel's edge with the board's cells: stretches a screen-space panel so that one of
// its edges lands on the nearest edge of the nearest board cell, once the level's board has
// been built. Only the bottom edge is supported; another edge logs "Not Implemented" and leaves
// the panel alone.
class SnapToNearestGrid : public Component {
public:
    enum class Edge : int { Top = 0, Right = 1, Bottom = 2, Left = 3 };

    explicit SnapToNearestGrid(Edge edge = Edge::Bottom) : _edge(edge) {}

    RectTransform& Rect() const;
    // Screen pixels to units of the canvas above this object, by the ratio of the heights.
    float ScreenWidthToCanvas(float width) const;
    // Started when the component starts; tests the board in that call and then once a frame in
    // the routine phase. Once it is built, adds the snapped distance (canvas units) to the size
    // delta's height, so the moving edge (set by the pivot) lands on the cell edge.
    Routine SnapEnumerator();

protected:
    // When started: runs SnapEnumerator.
    void Start() override;

private:
    void Snap();

    Edge _edge;
};

} // namespace Game
