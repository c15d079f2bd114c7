#pragma once

#include "base/Coord.h"
#include "base/Vec2.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/common/IInitializableWith.h"
#include "game/shapes/BoxGrid.h"
#include "game/shapes/InitParams.h"
#include "game/shapes/Piece.h"
#include "game/shapes/ShapeFootprint.h"

#include <cstdint>
#include <optional>
#include <vector>

// One draggable polyomino owning a piece per cell, laid out on the board's pitch, with a
// generous 2D box collider for the finger.
class Shape : public Component, public IInitializableWith<InitParams> {
public:
    using InitParams = ::InitParams;

    bool Initialized() const override { return _initialized; }
    // Builds the pieces once; needs at least one cell.
    void Init(const InitParams& data) override;

    // The pieces in the order of the cell list; the first is the board's anchor.
    const std::vector<Handle<Piece>>& Pieces() const { return _pieces; }
    auto begin() const { return _pieces.begin(); }
    auto end() const { return _pieces.end(); }
    size_t Count() const { return _pieces.size(); }
    // The pieces' cells as the board's fit tests read them, rebuilt on first use after any
    // piece changed cell, left the shape or was destroyed.
    const ShapeFootprint& Footprint() const {
        if (_footprintVersion != _layoutVersion)
            RebuildFootprint();
        return _footprint;
    }
    // Changes whenever the footprint does; what was computed from the footprint compares it.
    uint64_t LayoutVersion() const { return _layoutVersion; }

    // None before Init. A member named BoxGrid would hide the class.
    const std::optional<::BoxGrid>& GetBoxGrid() const { return _boxGrid; }
    void SetBoxGrid(std::optional<::BoxGrid> value) { _boxGrid = value; }
    Coord Coordinate() const { return _coordinate; }
    void SetCoordinate(Coord value) { _coordinate = value; }
    // Writing does not recolour existing pieces.
    int Color() const { return _color; }
    void SetColor(int value) { _color = value; }
    bool IsFront() const { return _isFront; }
    void SetIsFront(bool value);
    float PieceScale() const { return _pieceScale; }
    void SetPieceScale(float value);
    // Write-only: every piece's colour gets this alpha.
    void SetOpacity(float value);
    // The centre of gravity in the world; writing translates the shape only.
    Vec2 CenterPoint() const;
    void SetCenterPoint(Vec2 point);
    Vec2 LocalCenterOfGravity() const { return _localCenterOfGravity; }
    // The 2D box collider of the shape's object, looked up once.
    Handle<BoxCollider2D> Collider();

    // A pick-up box in the shape's own frame: `offset` its centre, `size` its sides.
    struct PickUpBox {
        Vec2 offset;
        Vec2 size;
    };
    // The box a shape of these cells gets for the finger: centred on the pieces' centre of
    // gravity, covering every piece, never smaller than MIN_COLLIDER_SIZE a side. Init sizes the
    // collider with it, and the shape table's tray check measures its entries with it.
    static PickUpBox PickUpBoxOf(const std::vector<Coord>& cells, float tileSize, float spacing);

    // A piece not in the list changes nothing.
    void RemovePiece(const Handle<Piece>& piece, bool destroyPiece);
    // Base (the argument, else Coordinate) + each piece's LocalCoordinate, in piece order.
    std::vector<Coord>
    GetPieceInWorldCoordinates(std::optional<Coord> targetShapeCoordinate = std::nullopt) const;
    // The cell of the piece nearest to the centre of gravity; ties keep the earlier piece.
    Vec2 GrapShapeCoordinate() const;

    static constexpr float MIN_COLLIDER_SIZE = 3.5f;

private:
    friend class ShapeTemplates;
    friend class Piece;

    // Called by a piece of this shape when its cell changes or it is destroyed.
    void OnPieceLayoutChanged() { ++_layoutVersion; }
    void RebuildFootprint() const;

    Template<Piece> _pieceTemplate;
    std::vector<Handle<Piece>> _pieces;
    bool _isFront = false;
    std::optional<::BoxGrid> _boxGrid;
    Coord _coordinate{0, 0};
    int _color = 0;
    bool _initialized = false;
    Vec2 _localCenterOfGravity{0, 0};
    float _pieceScale = 1;
    Handle<BoxCollider2D> _collider;
    uint64_t _layoutVersion = 0;
    mutable uint64_t _footprintVersion = ~uint64_t{0};
    mutable ShapeFootprint _footprint;
};
