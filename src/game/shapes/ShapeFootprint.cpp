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
    for (Coord c : _cells)
        _boxCells.push_back({c.x - _minX, c.y - _minY});
    _rowMasks.assign(static_cast<size_t>(Height()), 0);
    for (Coord c : _cells)
        _rowMasks[static_cast<size_t>(c.y - _minY)] |= uint64_t{1} << (c.x - _minX);
}
