#pragma once

#include "base/Coord.h"
#include "base/Vec2.h"
#include "base/Vec3.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/coroutines/Routine.h"
#include "game/board/BoardGeometry.h"
#include "game/board/BoardOccupancy.h"
#include "game/board/BoardPlacer.h"
#include "game/board/BoardTile.h"
#include "game/board/DiamondBreakEffect.h"
#include "game/board/DropPreview.h"
#include "game/common/IInitializable.h"
#include "game/shapes/BoxGrid.h"
#include "game/shapes/Piece.h"
#include "game/storage/AudioManager.h"

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class Shape;

// The play field: R x R cells filling a square of _width around the board's position and the
// pieces placed on them. Cell (0, 0) is the bottom-left cell. Its operations on whole shapes
// are done by the parts it owns: the occupancy with the fit tests, the drop preview of the
// dragged shape, and the placement with line clearing.
class Board : public Component, public IInitializable {
public:
    using Line = DropPreview::Line;

    Board() : _preview(*this), _placer(*this) {}

    // Points earned: the piece count at a drop, lines x R after the landing.
    Event<int> Scored;

    Template<BoardTile> boardTileTemplate;
    bool debugCoordinate = false;
    Template<Piece> pieceTemplate;
    std::shared_ptr<AudioClip> placeShapeClip;
    std::shared_ptr<AudioClip> matchLineClip;
    // The decorator pool of the drop preview: grows, never shrinks, never destroyed.
    std::vector<Handle<Piece>> decoratePieces;

    bool Initialized() const override { return _initialized; }
    // Builds the grid once; the creation hook does the same, so either may come first.
    void Init() override;
    virtual void RemovePiece(const Handle<Piece>& piece);
    // Runs at the end of AddShape; does nothing here.
    virtual void OnAddShape(const Handle<Shape>& shape);
    // Hides the decorators and empties every cell; pieces are not destroyed.
    virtual void ResetBoard();

    const std::vector<Handle<BoardTile>>& BoardTiles() const { return _boardTiles; }
    float TileSize() const { return _tileSize; }
    float Spacing() const { return _spacing; }
    float Width() const { return _width; }
    int Rows() const { return _rows; }
    // None until the grid is built. A member named BoxGrid would hide the class.
    const std::optional<::BoxGrid>& GetBoxGrid() const { return _boxGrid; }
    bool Intractable() const { return _intractable; }
    void SetIntractable(bool value) { _intractable = value; }
    // The cell at `coordinate`, none outside 0..R-1; a table lookup.
    Handle<BoardTile> Item(Coord coordinate) const;
    // The same cell without a handle, for a reader that walks every cell (the saved game).
    BoardTile* Cell(Coord coordinate) const;
    Handle<Shape> DraggingShape() const { return _draggingShape; }
    void SetDraggingShape(Handle<Shape> shape) { _draggingShape = std::move(shape); }

    void UpdateBoard();
    // Nearest cell of a world position; may lie outside the board.
    Coord GetNearestCoordinate(Vec2 position) const;
    // Some piece of the shape has its nearest cell on the board.
    bool AnyPieceOverACell(const Shape& shape) const;
    // Throws InvalidOperationException when the piece already has a holder; outside the
    // board it does nothing.
    void AddPiece(const Handle<Piece>& piece, Coord to);
    // Top row down to row 0; none for cells outside the board.
    std::vector<Handle<BoardTile>> GetVerticalLineBoardTiles(int x) const;
    // Column 0 to R-1; none for cells outside the board.
    std::vector<Handle<BoardTile>> GetHorizontalLineBoardTiles(int y) const;
    // The occupancy index: true when the cell inside the board holds content.
    bool IsOccupied(Coord coordinate) const;

    void OnStartDragShape(Handle<Shape> shape) { _draggingShape = std::move(shape); }
    // The drag ends without a drop: no dragging shape, and its preview goes with it (no
    // match, no lines, decorators hidden, recoloured pieces in their own colour again), so a
    // drag ended over the board (switched off, or its cells taken meanwhile) leaves none.
    // While a placement runs, its match and lines stay.
    void ClearDragShape();
    // After each move of the dragged shape: snap, lines, decorators, recolouring. Needs a
    // dragging shape. Allocates nothing once the pool and scratch lists have grown.
    void OnDragShape();
    // True when the last drag frame found a drop origin and the shape still fits there, so
    // a drop whose cells were taken meanwhile goes back to the tray instead.
    bool CanPlaceDraggingShape() const;
    std::optional<Coord> GetMatchCoordinateForShape(const Handle<Shape>& shape) const;
    // The single candidate: the anchor's nearest cell. distance is 0 off the board, -1 when
    // the shape does not fit there.
    std::optional<Coord> GetNearestMatchCoordinateForShape(const Handle<Shape>& shape,
                                                           float& distance) const;
    void CalculateMatchCoordinateForDraggingShape();
    void CalculateMatchLinesForDraggingShape();
    void UpdateDecorativePieceForDraggingShape();
    void UpdateMatchLineEffectForDraggingShape();
    void AddDecoratePieces(int count);
    void ClearDecorativePieceEffect();

    std::optional<Coord> MatchCoordinateForDragShape() const { return _preview.Match(); }
    // Columns (top to bottom) first, then rows (left to right).
    std::span<const Line> MatchLines() const { return _preview.Lines(); }
    // Pieces recoloured by the preview with the colour index each had before.
    const std::vector<std::pair<Handle<Piece>, int>>& ModifiedColorPieces() const {
        return _preview.ModifiedColorPieces();
    }

    // The routines below step in the routine phase of the frames they span, their first step
    // inside the call that starts or awaits them.
    // The whole drop of the dragged shape, awaited by the drag controller after a release:
    // scoring, flight, line scoring and clearing.
    Routine HandlePlaceDragShape();
    // Flight of the shape's pieces onto the cells of origin `coordinate` at speed 15 (1/15 s).
    Routine AddShapeWithAnim(Handle<Shape> shape, Coord coordinate);
    // Clears every line of MatchLines side by side.
    Routine CompleteMatchLines();
    // Clears one line, one cell per 0.01 s, with a burst per piece.
    Routine CompleteLine(Line line);
    // Plays the clip at the main camera while sound is on and the clip is present.
    void PlaySoundClipIfCan(const std::shared_ptr<AudioClip>& clip, float volume);
    // True from the start of HandlePlaceDragShape until it has ended or was stopped.
    bool IsPlacing() const { return _placer.IsPlacing(); }

    bool CanPlaceShape(const Handle<Shape>& shape, Coord coordinate) const {
        return _occupancy.CanPlaceShape(*shape, coordinate);
    }
    // Tries origins on board cells only.
    bool CanPlaceShapeAnyWhere(const Handle<Shape>& shape) const {
        return _occupancy.CanPlaceShapeAnyWhere(*shape);
    }
    // Places at once, without animation; logs "Overlap Shape" when it does not fit.
    void AddShape(const Handle<Shape>& shape, Coord coordinate);

    static constexpr float SNAP_RADIUS_FACTOR = 0.95f * 0.5f;
    static constexpr float PIECE_FLIGHT_SPEED = 15.0f;
    static constexpr float CELL_CLEAR_INTERVAL = 0.01f;
    static constexpr float BREAK_EFFECT_LIFETIME = 5.0f;
    static constexpr float CLIP_VOLUME = AudioManager::EFFECT_VOLUME;

protected:
    // When created: builds the grid.
    void Awake() override;

private:
    friend class BoardTile;
    friend class BoardTemplates;
    friend class BoardGeometry;
    friend class DropPreview;
    friend class BoardPlacer;

    Vec2 Origin() const;
    // The cell layout brought up to date with the board's transforms.
    BoardGeometry& Geometry() const {
        _geometry.Sync(*this);
        return _geometry;
    }
    // The cell (x, y) of a built board, both inside 0..R-1.
    BoardTile* TileAt(int x, int y) const {
        return _boardTiles[static_cast<size_t>(x) * static_cast<size_t>(_rows) +
                           static_cast<size_t>(y)]
            .Get();
    }
    void GenerateTiles();
    // Called by a cell of this board whenever its content changes.
    void OnTileContentChanged(Coord coordinate, bool occupied);

    Handle<DiamondBreakEffect> _breakEffect;
    float _width = 0;
    int _rows = 0;
    float _spacing = 0.05f;
    std::vector<Handle<BoardTile>> _boardTiles;
    float _tileSize = 0;
    std::optional<::BoxGrid> _boxGrid;
    bool _intractable = true;
    Handle<Shape> _draggingShape;
    bool _initialized = false;

    BoardOccupancy _occupancy;
    // A cache of what the transforms give, refreshed by Geometry() on every read.
    mutable BoardGeometry _geometry;
    DropPreview _preview;
    BoardPlacer _placer;
};
