#pragma once

#include "game/shapes/ShapePoolConfig.h"

// What a shape table must fit, checked when it loads: an empty board of `boardRows` rows, and
// the tray, whose slots show each shape at `shapeScale` of the board's cells (`tileSize`,
// `spacing`) with their centres `slotPitch` apart. A shape whose pick-up box is wider than the
// pitch reaches over its neighbour's, where a press on it could pick up the neighbour instead.
struct ShapeTableLimits {
    // A board of `boardRows` rows of `tileSize` cells `spacing` apart, and `tray`'s slots.
    static ShapeTableLimits For(int boardRows, float tileSize, float spacing,
                                const ShapePoolConfig& tray) {
        return ShapeTableLimits{boardRows, tileSize, spacing, tray.shapeScale, tray.SlotPitch()};
    }

    bool operator==(const ShapeTableLimits&) const = default;

    int boardRows = 0;
    float tileSize = 0;
    float spacing = 0;
    float shapeScale = 0;
    float slotPitch = 0;
};
