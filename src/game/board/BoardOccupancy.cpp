#include "game/board/BoardOccupancy.h"

#include <algorithm>

namespace {

constexpr uint64_t Bit(int index) {
    return uint64_t{1} << (index & 63);
}

// Bits first .. last of a word, 0 <= first <= last < 64.
constexpr uint64_t Bits(int64_t first, int64_t last) {
    return (~uint64_t{0} >> (63 - (last - first))) << first;
}

} // namespace

void BoardOccupancy::Reset(int rows) {
    _rows = std::max(rows, 0);
    _wordsPerLine = static_cast<size_t>((_rows + 63) / 64);
    _rowBits.assign(static_cast<size_t>(_rows) * _wordsPerLine, 0);
    _columnCounts.assign(static_cast<size_t>(_rows), 0);
    _rowCounts.assign(static_cast<size_t>(_rows), 0);
    _windows.clear();
    _laneBits = _rowsPerWindow = 0;
    _laneStarts = 0;
    _laneMasks.clear();
    if (_rows >= 1 && _rows <= WORD_ROWS) {
        _laneBits = 8;
        while (_laneBits < _rows)
            _laneBits *= 2;
        _rowsPerWindow = 64 / _laneBits;
        _laneMasks.assign(static_cast<size_t>(_rowsPerWindow + 1), 0);
        for (int lane = 0; lane < _rowsPerWindow; ++lane) {
            _laneStarts |= uint64_t{1} << (lane * _laneBits);
            _laneMasks[static_cast<size_t>(lane + 1)] = Bits(0, (lane + 1) * _laneBits - 1);
        }
        _windows.assign(static_cast<size_t>(_rows), 0);
    }
    _smallBoard = _rows >= 1 && _rows <= ShapeFootprint::SMALL_ROWS;
    ++_contentVersion;
}

bool BoardOccupancy::IsOccupied(Coord c) const {
    if (!InBoard(c))
        return false;
    return (_rowBits[static_cast<size_t>(c.y) * _wordsPerLine + static_cast<size_t>(c.x / 64)] &
            Bit(c.x)) != 0;
}

bool BoardOccupancy::IsFree(Coord c) const {
    return InBoard(c) && !IsOccupied(c);
}

void BoardOccupancy::Set(Coord c, bool occupied) {
    if (!InBoard(c))
        return;
    ++_contentVersion;
    uint64_t& row =
        _rowBits[static_cast<size_t>(c.y) * _wordsPerLine + static_cast<size_t>(c.x / 64)];
    if (((row & Bit(c.x)) != 0) == occupied)
        return;
    row ^= Bit(c.x);
    const int change = occupied ? 1 : -1;
    _columnCounts[static_cast<size_t>(c.x)] += change;
    _rowCounts[static_cast<size_t>(c.y)] += change;
    if (!_windows.empty())
        for (int y = std::max(0, c.y - _rowsPerWindow + 1); y <= c.y; ++y)
            _windows[static_cast<size_t>(y)] ^= uint64_t{1} << ((c.y - y) * _laneBits + c.x);
}

bool BoardOccupancy::FitsCellByCell(const ShapeFootprint& footprint, Coord origin) const {
    for (Coord cell : footprint.Cells())
        if (!IsFree(origin + cell))
            return false;
    return true;
}

bool BoardOccupancy::CanPlace(const ShapeFootprint& footprint, Coord origin, Path path) const {
    if (footprint.Empty())
        return true;
    if (path == Path::Cells || !UsesWords())
        return FitsCellByCell(footprint, origin);
    if (_smallBoard)
        return FitsOnSmallBoard(footprint, origin);
    const int64_t left = int64_t{origin.x} + footprint.MinX();
    const int64_t bottom = int64_t{origin.y} + footprint.MinY();
    if (left < 0 || bottom < 0 || int64_t{origin.x} + footprint.MaxX() >= _rows ||
        int64_t{origin.y} + footprint.MaxY() >= _rows)
        return false;
    // Inside the board the box is at most R <= 64 wide, so the footprint has its masks.
    for (int row = 0; row < footprint.Height(); ++row)
        if ((_rowBits[static_cast<size_t>(bottom + row)] & (footprint.RowMask(row) << left)) != 0)
            return false;
    return true;
}

bool BoardOccupancy::CanPlaceAnyWhere(const ShapeFootprint& footprint, Path path) const {
    if (footprint.Empty())
        return _rows >= 1;
    if (path == Path::Words && _smallBoard)
        return FitsSomewhereOnSmallBoard(footprint);
    // Origins on board cells with the box inside the board: the box's left edge runs from
    // max(0, MinX) to min(R - width, R - 1 + MinX), its bottom edge likewise. A box wider or
    // higher than the board, or too far from the origin, leaves no edge.
    const int64_t rows = _rows;
    const int64_t firstLeft = std::max<int64_t>(0, footprint.MinX());
    const int64_t lastLeft = std::min(rows - footprint.Width(), rows - 1 + footprint.MinX());
    const int64_t firstBottom = std::max<int64_t>(0, footprint.MinY());
    const int64_t lastBottom = std::min(rows - footprint.Height(), rows - 1 + footprint.MinY());
    if (firstLeft > lastLeft || firstBottom > lastBottom)
        return false;
    if (path == Path::Words && UsesWords()) {
        // Bit i * _laneBits + b of `fits` is the box with its bottom edge on row bottom + i and
        // its left edge on column b; each cell of the footprint clears the boxes that would put
        // it on an occupied cell. Shifting a lane down by a cell's column pulls the next lane's
        // low bits into the top of this one, but only above column R - width, where no left
        // edge is tried.
        const uint64_t lefts = Bits(firstLeft, lastLeft) * _laneStarts;
        const Coord* const cells = footprint.BoxCells().data();
        const Coord* const cellsEnd = cells + footprint.BoxCells().size();
        for (int64_t bottom = firstBottom; bottom <= lastBottom; bottom += _rowsPerWindow) {
            const int64_t lanes = std::min<int64_t>(_rowsPerWindow, lastBottom - bottom + 1);
            uint64_t fits = lefts & _laneMasks[static_cast<size_t>(lanes)];
            const uint64_t* const windows = _windows.data() + bottom;
            for (const Coord* cell = cells; cell != cellsEnd && fits != 0; ++cell)
                fits &= ~(windows[cell->y] >> cell->x);
            if (fits != 0)
                return true;
        }
        return false;
    }
    for (int64_t left = firstLeft; left <= lastLeft; ++left)
        for (int64_t bottom = firstBottom; bottom <= lastBottom; ++bottom)
            if (FitsCellByCell(footprint, Coord{static_cast<int32_t>(left - footprint.MinX()),
                                                static_cast<int32_t>(bottom - footprint.MinY())}))
                return true;
    return false;
}
