#pragma once

#include "base/Coord.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapeFootprint.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// Which cells of an R x R board hold content, and the fit tests of whole shapes against it. The
// board's cells report every change of their content here, so this never disagrees with them.
// Up to WORD_ROWS rows the tests are word operations: a board row is one word, tested against a
// row mask of the shape at once; and for the search over all origins the rows are also packed
// several to a word, in lanes, so that one shift and mask tests one cell of the shape for every
// origin of those rows (all 64 origins of an 8 x 8 board). Above WORD_ROWS the tests go cell by
// cell.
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
    // Occupied cells of a column or row inside the board.
    int OccupiedInColumn(int x) const { return _columnCounts[static_cast<size_t>(x)]; }
    int OccupiedInRow(int y) const { return _rowCounts[static_cast<size_t>(y)]; }

    // Every piece lands on a free cell; a shape without pieces fits everywhere.
    // Inline for the small boards: every drag frame that changes cell asks.
    bool CanPlaceShape(const Shape& shape, Coord origin) const {
        const ShapeFootprint& footprint = shape.Footprint();
        if (_smallBoard && !footprint.Empty())
            return FitsOnSmallBoard(footprint, origin);
        return CanPlace(footprint, origin, Path::Words);
    }
    // Some origin on a board cell fits. Inline for the small boards: the game-over test asks
    // for every tray shape after every move.
    bool CanPlaceShapeAnyWhere(const Shape& shape) const {
        const ShapeFootprint& footprint = shape.Footprint();
        if (_smallBoard && !footprint.Empty())
            return FitsSomewhereOnSmallBoard(footprint);
        return CanPlaceAnyWhere(footprint, Path::Words);
    }

    // The same tests, on the cell-by-cell path whatever R when asked: the word path is checked
    // against it.
    enum class Path { Words, Cells };
    bool CanPlace(const ShapeFootprint& footprint, Coord origin, Path path) const;
    bool CanPlaceAnyWhere(const ShapeFootprint& footprint, Path path) const;

    static constexpr int WORD_ROWS = 64;

private:
    bool InBoard(Coord c) const { return c.x >= 0 && c.y >= 0 && c.x < _rows && c.y < _rows; }
    bool UsesWords() const { return _wordsPerLine == 1; }
    bool FitsCellByCell(const ShapeFootprint& footprint, Coord origin) const;
    // A board of up to SMALL_ROWS rows is one word, the first window, at bit 8y + x; a box inside
    // the board never shifts a cell across a row. Needs cells.
    bool FitsOnSmallBoard(const ShapeFootprint& footprint, Coord origin) const {
        const int64_t left = int64_t{origin.x} + footprint.MinX();
        const int64_t bottom = int64_t{origin.y} + footprint.MinY();
        if (left < 0 || bottom < 0 || int64_t{origin.x} + footprint.MaxX() >= _rows ||
            int64_t{origin.y} + footprint.MaxY() >= _rows)
            return false;
        return (_windows[0] &
                (footprint.SmallBoxBits() << (bottom * ShapeFootprint::SMALL_ROWS + left))) == 0;
    }
    // A board of up to SMALL_ROWS rows is one word, the first window (lanes of 8 bits), and the
    // footprint knows the box corners that keep it inside the board: each cell clears the
    // corners that would put it on an occupied cell. A box inside the board never shifts a cell
    // across a row. Needs cells.
    bool FitsSomewhereOnSmallBoard(const ShapeFootprint& footprint) const {
        const uint64_t board = _windows[0];
        uint64_t fits = footprint.SmallBoardCorners(_rows);
        for (uint64_t cells = footprint.SmallBoxBits(); cells != 0 && fits != 0; cells &= cells - 1)
            fits &= ~(board >> std::countr_zero(cells));
        return fits != 0;
    }

    int _rows = 0;
    // 1 to SMALL_ROWS rows.
    bool _smallBoard = false;
    // One bit per cell, row by row, _wordsPerLine words each.
    size_t _wordsPerLine = 0;
    std::vector<uint64_t> _rowBits;
    std::vector<int> _columnCounts;
    std::vector<int> _rowCounts;
    // Up to WORD_ROWS rows: window y holds rows y .. y + _rowsPerWindow - 1 (those that exist)
    // in lanes of _laneBits bits, the smallest of 8, 16, 32 and 64 bits that holds a row; bit
    // x of lane i is cell (x, y + i). _laneStarts has bit 0 of every lane set.
    int _laneBits = 0;
    int _rowsPerWindow = 0;
    uint64_t _laneStarts = 0;
    // _laneMasks[n]: the lowest n lanes.
    std::vector<uint64_t> _laneMasks;
    std::vector<uint64_t> _windows;
    uint64_t _contentVersion = 0;
};
