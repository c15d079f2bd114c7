#pragma once

#include "base/Coord.h"
#include "base/Vec3.h"
#include "engine/Handle.h"
#include "game/board/BoardGeometry.h"
#include "game/shapes/Piece.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class Board;
class GameObject;
class Shape;
class ShapeFootprint;

// The board's drop preview of the dragged shape: the snap to one origin, the lines the drop
// would complete, the decorators on the target cells and the recolouring of the pieces in
// those lines, with what each step was last computed from so that a drag frame whose inputs
// did not change keeps its results. A whole drag frame whose anchor stays on the cell of the
// last frame, over the same content, with the same shape, only runs the snap test.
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

    // A whole drag frame, after each move of the dragged shape: the four steps below, or none
    // when the frame would give what the last one gave. Needs a dragging shape.
    void RunDragFrame();

    // The steps of a drag frame, in the order a frame runs them.
    void CalculateMatchCoordinate() { CalculateMatchCoordinate(Anchor::Find); }
    void CalculateMatchLines();
    void UpdateDecorators();
    void UpdateMatchLineEffect();

    void AddDecoratePieces(int count);
    void ClearDecorators();

    // At a drop: the recoloured pieces keep the dragged colour and are no longer recorded.
    void ForgetRecolouring();
    // A drag that ends without a drop: the recoloured pieces get their own colour back.
    void RestoreRecolouring();
    void ClearMatch();
    // After a drop's lines have cleared.
    void ClearLines();

private:
    // Where the anchor of a shape would put its origin: on its nearest cell, if that is on the
    // board and the shape fits there.
    struct Snap {
        Coord nearest;
        bool onBoard = false;
        bool fits = false;
        Coord origin;
        Vec3 anchorPosition;
        // The nearest cell's world position, when the shape fits.
        Vec3 cellPosition;
    };
    // Located: the snap being filled already holds the anchor's position and nearest cell, and
    // the geometry was synced in this frame.
    enum class Anchor { Find, Located };
    // Kept when the drag frame about to run would give what the last one gave: then the frame
    // is done. Needs only the anchor's position, its nearest cell and the snap radius. Otherwise
    // ChangedAnchorLocated when it got as far as locating the anchor, into _lastSnap, with the
    // geometry synced.
    enum class LastFrame { Kept, Changed, ChangedAnchorLocated };
    LastFrame CompareWithLastFrame();
    // The whole frame for an anchor located on another board cell, as the steps would run it,
    // when the probe of that cell is kept and no line can complete: false, having changed
    // nothing, otherwise.
    bool RunLocatedFrame(const Shape& shape);
    // After a whole drag frame: what CompareWithLastFrame compares. With sameInputs only what
    // the anchor's cell decides, the rest being what the key holds already.
    void RememberFrame(const Shape& shape, bool sameInputs);
    void CalculateMatchCoordinate(Anchor anchor);
    // The steps for the dragged shape, fetched once by the caller.
    void CalculateMatchCoordinate(const Shape& shape, Anchor anchor);
    void CalculateMatchLines(const Shape& shape);
    void CalculateNoMatchLines();
    // After the match lines were made: tells the recolouring when they changed.
    void FinishLines(size_t lastCount);
    bool AnyLineCanComplete(const ShapeFootprint& footprint) const;
    // The kept probes and lines were computed from this shape, its layout, the content (and for
    // the probes the geometry) as they are now.
    bool ProbesKeyHolds(const Shape& shape) const;
    bool LinesKeyHolds(const Shape& shape) const;
    void UpdateDecorators(const Shape& shape, BoardGeometry& geometry);
    // As many decorators are shown as the shape has cells, in its colour and the board's cell
    // size: a frame only moves them.
    bool ShownDecoratorsStayAsTheyAre(const Shape& shape) const;
    // The decorators' step when the shown ones stay shown in the look they have: each goes to
    // its cell of the new match.
    void MoveShownDecorators(Coord match, const Coord* cells, size_t count,
                             BoardGeometry& geometry);
    void UpdateMatchLineEffect(const Shape& shape);
    // Probe of the dragged shape whose anchor was located in this frame, into _lastSnap: the
    // answer kept for its nearest cell when the shape, its layout, the content and the geometry
    // are those it was kept for.
    void ProbeLocated(const Shape& shape);
    void Probe(const Shape& shape, Anchor anchor, Snap& snap) const;
    static std::optional<Coord> Result(const Snap& snap, float& distance);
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

    // What the match lines and the recolouring were last computed from; a drag frame with the
    // same inputs keeps them.
    // The shape, layout and content make the board's cells and the target cells' form; the
    // match places them.
    struct LinesKey {
        bool valid = false;
        Handle<Shape> shape;
        uint64_t layoutVersion = 0;
        uint64_t contentVersion = 0;
        // Whether a line can complete at any match of these cells.
        bool anyLine = false;
        bool matchValid = false;
        Coord match;
    };
    struct EffectKey {
        bool valid = false;
        uint64_t linesGeneration = 0;
        int color = 0;
        uint64_t contentVersion = 0;
    };
    // What the last whole drag frame was computed from. With the same shape, layout, colour,
    // content and board geometry and the anchor on the same nearest cell, the frame's result
    // can only differ by the snap radius: the match is the remembered origin within it and none
    // beyond.
    struct FrameKey {
        bool valid = false;
        Handle<Shape> shape;
        uint64_t layoutVersion = 0;
        // The object of the shape's anchor piece.
        const GameObject* anchorObject = nullptr;
        int color = 0;
        uint64_t contentVersion = 0;
        uint64_t geometryVersion = 0;
        Coord nearest;
        bool fits = false;
        Vec3 cellPosition;
        // Where the anchor still has `nearest` as its nearest cell; taken by the first frame
        // that finds the anchor on the same cell.
        std::optional<BoardGeometry::CellSpan> span;
        // The kept probes and the lines' key were computed from this key's shape, layout,
        // content (and geometry): set where those keys are checked, and worked out when the key
        // takes new ones.
        bool probesHold = false;
        bool linesHold = false;
    };
    // What the kept probes of ProbeLocated were computed from, and one per board cell (column by
    // column): a drag that sweeps the board probes each nearest cell once per move.
    struct ProbesKey {
        bool valid = false;
        Handle<Shape> shape;
        uint64_t layoutVersion = 0;
        uint64_t contentVersion = 0;
        uint64_t geometryVersion = 0;
    };
    struct KeptProbe {
        bool known = false;
        bool fits = false;
        Coord origin;
        Vec3 cellPosition;
    };
    uint64_t _linesGeneration = 0;
    ProbesKey _probesKey;
    std::vector<KeptProbe> _keptProbes;
    LinesKey _linesKey;
    EffectKey _effectKey;
    Snap _lastSnap;
    FrameKey _frameKey;
    std::vector<std::pair<Handle<Piece>, int>> _keptColorPieces;
    std::vector<Coord> _keptColorCells;
    // The columns and rows of the current match lines, by index.
    std::vector<bool> _lineColumns;
    std::vector<bool> _lineRows;
    // The decorators at the front of the pool that may be shown; those behind are hidden.
    size_t _shownDecorators = 0;
    // The colour and size the shown decorators were given.
    int _decoratorColor = 0;
    float _decoratorSize = 0;
};
