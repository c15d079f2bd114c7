#pragma once

// What a shape table must fit, checked when it loads: an empty board of `boardRows` rows, and
// the tray, whose slots show each shape at `shapeScale` of the board's cells (`tileSize`,
// `spacing`) with their centres `slotPitch` apart. A shape whose pick-up box is wider than the
// pitch reaches over its neighbour's, where a press on it could pick up the neighbour instead.
struct ShapeTableLimits {
    int boardRows = 0;
    float tileSize = 0;
    float spacing = 0;
    float shapeScale = 0;
    float slotPitch = 0;
};
