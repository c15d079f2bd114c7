#pragma once

#include "base/Coord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Shape;

// Which cells of an R x R board hold content, one bit per cell by row and again by column, and
// the fit tests of whole shapes against it. The board's cells report every change of their
// content here, so the bits and the cells never disagree.
class BoardOccupancy {
public:
    // R x R free cells; below 1 there is no cell, so nothing is free and nothing fits.
    void Reset(int rows);
    int Rows() const { return _rows; }

    // The cell exists and holds content.
    bool IsOccupied(Coord c) const;
    // The cell exists and holds no content.
    bool IsFree(Coord c) const;
    // What a cell reports when its content changes; cells off the board are ignored.
    void Set(Coord c, bool occupied);
    // Changes with every content change and every reset; caches of what was computed from the
    // content compare it.
    uint64_t ContentVersion() const { return _contentVersion; }
    int OccupiedInColumn(int x) const { return OccupiedIn(_columnBits, x); }
    int OccupiedInRow(int y) const { return OccupiedIn(_rowBits, y); }

    // Every piece lands on a free cell; a shape without pieces fits everywhere.
    bool CanPlaceShape(const Shape& shape, Coord origin) const;
    // Some origin on a board cell fits.
    bool CanPlaceShapeAnyWhere(const Shape& shape) const;

private:
    bool InBoard(Coord c) const { return c.x >= 0 && c.y >= 0 && c.x < _rows && c.y < _rows; }
    int OccupiedIn(const std::vector<uint64_t>& bits, int line) const;
    // The shape's piece coordinates into _shapeCells.
    void GatherShapeCells(const Shape& shape) const;
    bool FitsAt(Coord origin) const;

    int _rows = 0;
    // One bit per cell, row by row, _wordsPerLine words each; and the same per column.
    size_t _wordsPerLine = 0;
    std::vector<uint64_t> _rowBits;
    std::vector<uint64_t> _columnBits;
    uint64_t _contentVersion = 0;
    mutable std::vector<Coord> _shapeCells;
};
