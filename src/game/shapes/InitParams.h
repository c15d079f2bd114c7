#pragma once

#include "base/Coord.h"

#include <vector>

// What a shape is built from: its cells as offsets from its origin (the first cell's piece
// becomes the first piece), one colour index and the board's cell metrics.
struct InitParams {
    std::vector<Coord> Coordinates;
    int Color = 0;
    float TileSize = 0;
    float Spacing = 0;
};
