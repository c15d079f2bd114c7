#pragma once

#include "base/Coord.h"
#include "base/Vec2.h"
#include "base/Vec3.h"
#include "game/shapes/BoxGrid.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class Board;
class GameObject;

// Where the board's cells lie in the world, in the form a drag frame reads it: the origin and
// pitch of the nearest-cell arithmetic, the lowest position of each cell along each axis, the
// world position of each cell and the snap radius as a squared distance. Every value is what the
// transforms give (the same operations in the same order), kept while what it came from is
// unchanged: the board object's and its parents' position, scale and rotation, and the board's
// size. The cells are the board's children, laid out by it and moved only with it.
class BoardGeometry {
public:
    // The world positions, on both axes, whose nearest cell is one cell: a box, since the
    // nearest cell never decreases as a position grows along an axis.
    struct CellSpan {
        Vec2 low;
        Vec2 high;
        bool Contains(Vec2 p) const {
            return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
        }
    };

    // Forgets everything, for a board of R x R cells; the next Sync rebuilds.
    void Reset(int rows);
    // Before reading, each time: compares the board's transforms and size with those the cache
    // came from and rebuilds when one differs. Throws InvalidOperationException on a board whose
    // grid is not built.
    void Sync(const Board& board);
    // Changes with every rebuild: what was computed from the geometry compares it.
    uint64_t Version() const { return _version; }

    // The nearest cell of a world position; may lie outside the board. On the board it is found
    // by comparisons with the cells' lowest positions, off it (and without those) by the grid.
    Coord Nearest(Vec2 position) const {
        if (_bounded) {
            const int x = AxisCell(position.x, _origin.x, _lowX.data());
            const int y = AxisCell(position.y, _origin.y, _lowY.data());
            if (x >= 0 && y >= 0)
                return {x, y};
        }
        return _grid->GetNearestCoordinateForRelativePosition(position - _origin);
    }
    // The world position of the board cell c (inside 0..R-1), taken from the cell's transform
    // at its first use after a rebuild.
    Vec3 CellPosition(const Board& board, Coord c) {
        Cell& cell = _cells[static_cast<size_t>(c.x) * static_cast<size_t>(_rows) +
                            static_cast<size_t>(c.y)];
        if (!cell.valid)
            Load(board, c, cell);
        return cell.world;
    }
    // Positions inside the span have `cell` as their nearest cell. The span may leave out a
    // sliver next to its edges, where Nearest decides; none when the pitch is not positive.
    std::optional<CellSpan> SpanOf(Coord cell) const;
    // |anchor - cell| <= the snap radius, decided on the squared distance without a root.
    bool WithinSnapRadius(Vec3 anchor, Vec3 cell) const {
        return (anchor - cell).SqrMagnitude() <= _snapSquared;
    }

    // The largest float whose rounded square root is at most `radius`, NaN when no square root
    // is: for a squared distance d (never negative) sqrt(d) <= radius exactly when d <= this,
    // as the rounded square root never decreases while d grows.
    static float SquaredRadiusBound(float radius);

private:
    // The transform values of one object of the board's chain, as bit patterns, so that a zero's
    // sign or a NaN counts as a change.
    struct Link {
        const GameObject* object = nullptr;
        uint32_t bits[7] = {};
    };
    struct Cell {
        bool valid = false;
        Vec3 world;
    };
    static Link LinkOf(const GameObject& object);
    // The cell k along one axis whose lowest position low[k] <= v < low[k + 1], or -1 when v is
    // off the board (or NaN). The guess from the reciprocal is corrected against the bounds, so
    // the answer is the grid's whatever the guess.
    int AxisCell(float v, float origin, const float* low) const {
        if (!(v >= low[0] && v < low[_rows]))
            return -1;
        int k = static_cast<int>((v - origin) * _inversePitch + 0.5f);
        k = k < 0 ? 0 : (k >= _rows ? _rows - 1 : k);
        while (v >= low[k + 1])
            ++k;
        while (v < low[k])
            --k;
        return k;
    }
    // Finds the lowest positions of the cells 0..R along both axes; leaves none when one cannot
    // be found or they do not rise.
    void FindCellBounds();
    // The least position along one axis whose nearest cell is at least k.
    std::optional<float> LowestOf(int k, bool alongX) const;
    bool SameSize(const Board& board) const;
    bool Unchanged(const Board& board) const;
    void Rebuild(const Board& board);
    void Load(const Board& board, Coord c, Cell& cell);

    // The board object first, then its parents up to the root.
    std::vector<Link> _chain;
    // The board's width and tile size and its grid's tile size and spacing.
    uint32_t _sizeBits[4] = {};
    bool _valid = false;
    uint64_t _version = 0;
    // The board object's transform version the chain was last found unchanged in: while it is
    // the same, the chain is not compared again.
    uint64_t _transformVersion = 0;
    std::optional<BoxGrid> _grid;
    Vec2 _origin;
    // Cell k's lowest position along x (y) is _lowX[k] (_lowY[k]), k = 0..R.
    bool _bounded = false;
    std::vector<float> _lowX;
    std::vector<float> _lowY;
    float _inversePitch = 0;
    float _snapSquared = 0;
    // Column by column, as the board keeps its cells.
    std::vector<Cell> _cells;
    int _rows = 0;
};
