#pragma once

#include "base/Coord.h"
#include "engine/Handle.h"
#include "game/shapes/Piece.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class Board;
class Shape;

// The board's drop preview of the dragged shape: the snap to one origin, the lines the drop
// would complete, the decorators on the target cells and the recolouring of the pieces in
// those lines, with what each step was last computed from so that a drag frame whose inputs
// did not change keeps its results.
class DropPreview {
public:
    using Line = std::vector<Coord>;

    explicit DropPreview(Board& board) : _board(board) {}
    DropPreview(const DropPreview&) = delete;
    DropPreview& operator=(const DropPreview&) = delete;

    // Forgets every result, for a grid of R x R cells.
    void Reset(int rows);

    std::optional<Coord> Match() const { return _match; }
    // Columns (top to bottom) first, then rows (left to right).
    std::span<const Line> Lines() const { return {_lines.data(), _lineCount}; }
    const std::vector<std::pair<Handle<Piece>, int>>& ModifiedColorPieces() const {
        return _modifiedColorPieces;
    }

    std::optional<Coord> GetMatchCoordinateForShape(const Handle<Shape>& shape) const;
    std::optional<Coord> GetNearestMatchCoordinateForShape(const Handle<Shape>& shape,
                                                           float& distance) const;

    // The steps of a drag frame, in the order a frame runs them.
    void CalculateMatchCoordinate();
    void CalculateMatchLines();
    void UpdateDecorators();
    void UpdateMatchLineEffect();

    void AddDecoratePieces(int count);
    void ClearDecorators();

    // At a drop: the recoloured pieces keep the dragged colour and are no longer recorded.
    void ForgetRecolouring();
    // A drag that ends without a drop: the recoloured pieces get their own colour back.
    void RestoreRecolouring();
    void ClearMatch() { _match.reset(); }
    // After a drop's lines have cleared.
    void ClearLines();

private:
    bool InMatchLine(Coord c) const;

    Board& _board;
    std::optional<Coord> _match;
    // The first _lineCount entries are the match lines; the rest keep their capacity so a
    // drag frame allocates nothing.
    std::vector<Line> _lines;
    size_t _lineCount = 0;
    std::vector<std::pair<Handle<Piece>, int>> _modifiedColorPieces;
    // The cell each entry of _modifiedColorPieces was recoloured on.
    std::vector<Coord> _modifiedColorCells;

    std::vector<Coord> _targetCells;
    std::vector<Coord> _newTargetCells;
    std::vector<int> _columnKeys;
    std::vector<int> _rowKeys;
    // What the match lines and the recolouring were last computed from; a drag frame with the
    // same inputs keeps them.
    struct EffectKey {
        bool valid = false;
        uint64_t linesGeneration = 0;
        int color = 0;
        uint64_t contentVersion = 0;
    };
    uint64_t _linesGeneration = 0;
    bool _linesKeyValid = false;
    uint64_t _linesContentVersion = 0;
    EffectKey _effectKey;
    std::vector<std::pair<Handle<Piece>, int>> _keptColorPieces;
    std::vector<Coord> _keptColorCells;
    // The columns and rows of the current match lines, by index.
    std::vector<bool> _lineColumns;
    std::vector<bool> _lineRows;
};
