#pragma once

#include "base/Coord.h"

#include <vector>

// A plain list of cells; kept for level data, not used by the board.
struct BoardData {
    std::vector<Coord> tiles;

    auto begin() const { return tiles.begin(); }
    auto end() const { return tiles.end(); }
};
