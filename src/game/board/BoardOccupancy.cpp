#include "game/board/BoardOccupancy.h"

#include "game/shapes/Shape.h"

#include <algorithm>

namespace {

constexpr uint64_t Bit(int index) {
    return uint64_t{1} << (index & 63);
}

// Shifts towards bit 0 for a positive amount, away from it for a negative one; |amount| < 64.
constexpr uint64_t ShiftDown(uint64_t word, int amount) {
    return amount >= 0 ? word >> amount : word << -amount;
}

// Portable builds lack a population-count instruction; this stays inline.
constexpr int PopCount(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((v * 0x0101010101010101ull) >> 56);
}

} // namespace

void BoardOccupancy::Reset(int rows) {
    _rows = std::max(rows, 0);
    _wordsPerLine = static_cast<size_t>((_rows + 63) / 64);
    _rowBits.assign(static_cast<size_t>(_rows) * _wordsPerLine, 0);
    _columnBits.assign(static_cast<size_t>(_rows) * _wordsPerLine, 0);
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
    uint64_t& row =
        _rowBits[static_cast<size_t>(c.y) * _wordsPerLine + static_cast<size_t>(c.x / 64)];
    uint64_t& column =
        _columnBits[static_cast<size_t>(c.x) * _wordsPerLine + static_cast<size_t>(c.y / 64)];
    ++_contentVersion;
    if (occupied) {
        row |= Bit(c.x);
        column |= Bit(c.y);
    } else {
        row &= ~Bit(c.x);
        column &= ~Bit(c.y);
    }
}

int BoardOccupancy::OccupiedIn(const std::vector<uint64_t>& bits, int line) const {
    int count = 0;
    for (size_t w = 0; w < _wordsPerLine; ++w)
        count += PopCount(bits[static_cast<size_t>(line) * _wordsPerLine + w]);
    return count;
}

void BoardOccupancy::GatherShapeCells(const Shape& shape) const {
    _shapeCells.clear();
    for (const auto& piece : shape)
        _shapeCells.push_back(piece->LocalCoordinate());
}

bool BoardOccupancy::FitsAt(Coord origin) const {
    for (Coord cell : _shapeCells)
        if (!IsFree(origin + cell))
            return false;
    return true;
}

bool BoardOccupancy::CanPlaceShape(const Shape& shape, Coord origin) const {
    for (const auto& piece : shape)
        if (!IsFree(origin + piece->LocalCoordinate()))
            return false;
    return true;
}

bool BoardOccupancy::CanPlaceShapeAnyWhere(const Shape& shape) const {
    if (_rows < 1)
        return false;
    GatherShapeCells(shape);
    if (_shapeCells.empty())
        return true;
    int minX = _shapeCells[0].x, maxX = minX, minY = _shapeCells[0].y, maxY = minY;
    for (Coord c : _shapeCells) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // Origins on board cells only: the shape must fit between them.
    const int firstX = std::max(0, -minX), lastX = std::min(_rows - 1, _rows - 1 - maxX);
    const int firstY = std::max(0, -minY), lastY = std::min(_rows - 1, _rows - 1 - maxY);
    if (firstX > lastX || firstY > lastY)
        return false;
    if (_wordsPerLine == 1) {
        // Column by column, every origin of one column at once: bit y of `fits` is origin
        // (x, y), so the lowest set bit of the first column with one is the first fit in
        // board-cell order.
        uint64_t validY = 0;
        for (int y = firstY; y <= lastY; ++y)
            validY |= Bit(y);
        for (int x = firstX; x <= lastX; ++x) {
            uint64_t fits = validY;
            for (Coord c : _shapeCells) {
                fits &= ~ShiftDown(_columnBits[static_cast<size_t>(x + c.x)], c.y);
                if (fits == 0)
                    break;
            }
            if (fits != 0)
                return true;
        }
        return false;
    }
    for (int x = firstX; x <= lastX; ++x)
        for (int y = firstY; y <= lastY; ++y)
            if (FitsAt({x, y}))
                return true;
    return false;
}
