#pragma once

#include "base/Coord.h"

#include <vector>

// One entry of the shape table: cells as offsets from the origin, and a relative weight.
struct ShapeAndProbability {
    std::vector<Coord> shape;
    float probability = 0;
};
