#pragma once

#include "base/Coord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The cells of a shape relative to its origin in the forms the board's tests read: the list in
// piece order, the bounding box, one bit mask per row of the box, and the distinct columns and
// rows in order of first appearance. A shape keeps its footprint current
// whenever one of its pieces changes cell, leaves it or is destroyed.
class ShapeFootprint {
public:
    // One column or row of the shape: its offset from the origin and how many distinct cells
    // of the shape lie on it.
    struct Line {
        int offset = 0;
        int cells = 0;
        friend bool operator==(const Line&, const Line&) = default;
    };

    ShapeFootprint() = default;
    explicit ShapeFootprint(std::vector<Coord> cells);

    const std::vector<Coord>& Cells() const { return _cells; }
    // Cells() less (MinX(), MinY()): the cells from the bottom-left corner of the box; with the
    // masks only.
    const std::vector<Coord>& BoxCells() const { return _boxCells; }
    bool Empty() const { return _cells.empty(); }
    // The bounding box; all zero for an empty footprint.
    int MinX() const { return _minX; }
    int MinY() const { return _minY; }
    int MaxX() const { return _maxX; }
    int MaxY() const { return _maxY; }
    // In cells; 0 when empty, and wider than any board for cells billions apart.
    int64_t Width() const { return Empty() ? 0 : int64_t{_maxX} - _minX + 1; }
    int64_t Height() const { return Empty() ? 0 : int64_t{_maxY} - _minY + 1; }

    // The masks exist when the box is at most MASK_BITS wide and high.
    bool HasMasks() const { return !_rowMasks.empty(); }
    // Bit x - MinX() of RowMask(y - MinY()) is set when (x, y) is a cell.
    uint64_t RowMask(int row) const { return _rowMasks[static_cast<size_t>(row)]; }
    // For boards of up to SMALL_ROWS rows, whose cells fit one word at bit 8y + x: the cells
    // from the box's bottom-left corner in that layout, 0 when the box is wider or higher.
    uint64_t SmallBoxBits() const { return _smallBoxBits; }
    // In the same layout, bit 8b + l is set when the box with its bottom-left corner on cell
    // (l, b) lies inside an R x R board with the origin on one of its cells; 0 for an R outside
    // 1 .. SMALL_ROWS. Made with the footprint for every such R, so one shape may meet boards of
    // any size.
    uint64_t SmallBoardCorners(int rows) const {
        const auto index = static_cast<size_t>(rows - 1);
        return index < _smallBoardCorners.size() ? _smallBoardCorners[index] : 0;
    }
    // The distinct x of the cells, in order of first appearance in piece order; likewise y.
    const std::vector<Line>& Columns() const { return _columns; }
    const std::vector<Line>& Rows() const { return _rows; }

    static constexpr int MASK_BITS = 64;
    static constexpr int SMALL_ROWS = 8;

private:
    std::vector<Coord> _cells;
    std::vector<Coord> _boxCells;
    int _minX = 0, _minY = 0, _maxX = 0, _maxY = 0;
    std::vector<uint64_t> _rowMasks;
    std::vector<Line> _columns;
    std::vector<Line> _rows;
    uint64_t _smallBoxBits = 0;
    std::array<uint64_t, SMALL_ROWS> _smallBoardCorners{};
};
