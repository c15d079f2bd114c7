#include "game/shapes/ShapeFootprint.h"

#include <algorithm>

namespace {

// Adds one distinct cell on the line at `offset`, appending the line at its first appearance.
void CountOn(std::vector<ShapeFootprint::Line>& lines, int offset) {
    auto line = std::find_if(lines.begin(), lines.end(), [offset](const ShapeFootprint::Line& l) {
        return l.offset == offset;
    });
    if (line == lines.end())
        lines.push_back({offset, 1});
    else
        ++line->cells;
}

} // namespace

ShapeFootprint::ShapeFootprint(std::vector<Coord> cells) : _cells(std::move(cells)) {
    if (_cells.empty())
        return;
    // Each list holds at most one entry per cell: sized once, as every new shape builds one.
    _columns.reserve(_cells.size());
    _rows.reserve(_cells.size());
    _minX = _maxX = _cells.front().x;
    _minY = _maxY = _cells.front().y;
    for (size_t i = 0; i < _cells.size(); ++i) {
        const Coord c = _cells[i];
        _minX = std::min(_minX, c.x);
        _maxX = std::max(_maxX, c.x);
        _minY = std::min(_minY, c.y);
        _maxY = std::max(_maxY, c.y);
        // Two pieces on one cell make one target cell.
        if (std::find(_cells.begin(), _cells.begin() + static_cast<std::ptrdiff_t>(i), c) !=
            _cells.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        CountOn(_columns, c.x);
        CountOn(_rows, c.y);
    }
    if (Width() > MASK_BITS || Height() > MASK_BITS)
        return;
    _boxCells.reserve(_cells.size());
    for (Coord c : _cells)
        _boxCells.push_back({c.x - _minX, c.y - _minY});
    _rowMasks.assign(static_cast<size_t>(Height()), 0);
    for (Coord c : _cells)
        _rowMasks[static_cast<size_t>(c.y - _minY)] |= uint64_t{1} << (c.x - _minX);
    if (Width() > SMALL_ROWS || Height() > SMALL_ROWS)
        return;
    for (Coord c : _boxCells)
        _smallBoxBits |= uint64_t{1} << (c.y * SMALL_ROWS + c.x);
    // The box's left edge runs from max(0, MinX) to min(R - width, R - 1 + MinX), so that the
    // box stays inside and the origin on a cell; its bottom edge likewise.
    for (int rows = 1; rows <= SMALL_ROWS; ++rows) {
        const int64_t firstLeft = std::max(0, _minX);
        const int64_t lastLeft = std::min(rows - Width(), int64_t{rows} - 1 + _minX);
        const int64_t firstBottom = std::max(0, _minY);
        const int64_t lastBottom = std::min(rows - Height(), int64_t{rows} - 1 + _minY);
        if (firstLeft > lastLeft || firstBottom > lastBottom)
            continue;
        const uint64_t lefts = ((uint64_t{1} << (lastLeft - firstLeft + 1)) - 1) << firstLeft;
        uint64_t& corners = _smallBoardCorners[static_cast<size_t>(rows - 1)];
        for (int64_t bottom = firstBottom; bottom <= lastBottom; ++bottom)
            corners |= lefts << (bottom * SMALL_ROWS);
    }
}
