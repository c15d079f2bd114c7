/*
 * Builds a shape's pieces from its cells and then moves, scales and recolours them as a group.
 * Init must run first to fill the piece list, the grid and the pick-up box. Changes to the list
 * raise a layout version, and the cached footprint records the version it was built from. Piece
 * cells stay relative to the shape's origin and are added to a board coordinate only on request.
 */
#include "game/shapes/Shape.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/Extensions.h"

#include <algorithm>
#include <cmath>

void Shape::Init(const InitParams& data) {
    // A second call changes nothing, even with other parameters.
    if (_initialized)
        return;
    _color = data.Color;
    _boxGrid.emplace(data.TileSize, data.Spacing);
    for (Coord c : data.Coordinates) {
        const Vec2 p = _boxGrid->GetRelativePositionForCoordinate(c);
        auto piece = _pieceTemplate.Instantiate(&Object());
        piece->SetShape(Handle<Shape>(this));
        piece->_layoutOwner = Handle<Shape>(this);
        piece->SetSize(data.TileSize);
        piece->SetColor(data.Color);
        piece->SetLocalCoordinate(c);
        piece->Object().SetLocalPosition({p.x, p.y, 0});
        piece->Object().SetLocalScale({_pieceScale, _pieceScale, _pieceScale});
        _pieces.push_back(piece);
    }
    const PickUpBox box = PickUpBoxOf(data.Coordinates, data.TileSize, data.Spacing);
    _localCenterOfGravity = box.offset;
    // The collider is optional; the centre of gravity is stored either way.
    if (auto collider = Collider()) {
        collider->size = box.size;
        collider->offset = box.offset;
    }
    ++_layoutVersion;
    _initialized = true;
}

// The box is centred on the mean of the cell centres, not on the middle of their extent, so the
// larger distance counts on both sides. With tile 1, spacing 0.1 and cells (0, 0), (1, 0), (0, 1),
// the centre is 0.367 and dx 0.733, giving a width of 2.467 where the tiles span 2.1.
Shape::PickUpBox Shape::PickUpBoxOf(const std::vector<Coord>& cells, float tileSize,
                                    float spacing) {
    // Without cells the mean below would divide by zero.
    if (cells.empty())
        return {{0, 0}, {MIN_COLLIDER_SIZE, MIN_COLLIDER_SIZE}};
    // The pieces' local positions, as Init lays them out.
    const ::BoxGrid grid(tileSize, spacing);
    Vec2 sum{0, 0};
    for (Coord c : cells)
        sum += grid.GetRelativePositionForCoordinate(c);
    const Vec2 centre = sum / static_cast<float>(cells.size());
    float dx = 0, dy = 0;
    for (Coord c : cells) {
        const Vec2 local = grid.GetRelativePositionForCoordinate(c);
        dx = std::max(dx, std::fabs(local.x - centre.x));
        dy = std::max(dy, std::fabs(local.y - centre.y));
    }
    return {centre,
            {std::max(2 * (tileSize * 0.5f + dx), MIN_COLLIDER_SIZE),
             std::max(2 * (tileSize * 0.5f + dy), MIN_COLLIDER_SIZE)}};
}

void Shape::RebuildFootprint() const {
    std::vector<Coord> cells;
    cells.reserve(_pieces.size());
    for (const auto& piece : _pieces)
        cells.push_back(piece->LocalCoordinate());
    _footprint = ShapeFootprint(std::move(cells));
    // Marks which layout the footprint belongs to; a later version increase makes the two numbers
    // differ.
    _footprintVersion = _layoutVersion;
}

void Shape::SetIsFront(bool value) {
    for (auto& piece : _pieces)
        piece->SetIsFront(value);
    _isFront = value;
}

void Shape::SetPieceScale(float value) {
    for (auto& piece : _pieces)
        piece->SetScale(value);
    // Init reads this value too, so a scale set before the pieces exist still reaches them.
    _pieceScale = value;
}

// Sets the alpha outright instead of multiplying it, so a decorator's 0.6 is replaced as well.
void Shape::SetOpacity(float value) {
    for (auto& piece : _pieces)
        piece->SetColorValue(Extensions::WithAlpha(piece->ColorValue(), value));
}

Vec2 Shape::CenterPoint() const {
    return Object().TransformPoint(Vec3{_localCenterOfGravity, 0}).ToVec2();
}

// Shifts the object by the gap between the wanted and the present centre, which leaves its z
// unchanged.
void Shape::SetCenterPoint(Vec2 point) {
    const Vec2 delta = point - CenterPoint();
    Object().SetPosition(Object().Position() + Vec3{delta, 0});
}

Handle<BoxCollider2D> Shape::Collider() {
    // Looked up on first use and kept; while none is found, each call searches again.
    if (!_collider)
        _collider = GetComponent<BoxCollider2D>();
    return _collider;
}

void Shape::RemovePiece(const Handle<Piece>& piece, bool destroyPiece) {
    auto it = std::find(_pieces.begin(), _pieces.end(), piece);
    if (it == _pieces.end())
        return;
    _pieces.erase(it);
    // Cleared before the destruction below, so the dying piece does not report to a shape that has
    // already dropped it. A piece that meanwhile belongs to another shape keeps that owner.
    if (Piece* removed = piece.Get(); removed && removed->_layoutOwner == this)
        removed->_layoutOwner.Reset();
    ++_layoutVersion;
    if (destroyPiece && piece)
        Object().GetWorld().Destroy(piece->Object());
}

std::vector<Coord>
Shape::GetPieceInWorldCoordinates(std::optional<Coord> targetShapeCoordinate) const {
    // Without a target the shape's own coordinate is the base: base (3, 4) and local cell (1, 0)
    // give (4, 4).
    const Coord base = targetShapeCoordinate.value_or(_coordinate);
    std::vector<Coord> coordinates;
    coordinates.reserve(_pieces.size());
    for (const auto& piece : _pieces)
        coordinates.push_back(
            ::BoxGrid::RelativeCoordinate(base, piece->LocalCoordinate(), {0, 0}));
    return coordinates;
}

// Picks the piece cell nearest to the mean of the cells, since the mean itself need not be a cell.
// For (0, 0), (1, 0), (2, 0), (2, 1) the mean is (1.25, 0.25) and the result (1, 0). The shape
// must hold at least one piece.
Vec2 Shape::GrapShapeCoordinate() const {
    const Vec2 centre =
        ::BoxGrid::GetCenterOfGravityCoordinate(GetPieceInWorldCoordinates(Coord{0, 0}));
    auto squaredDistance = [centre](Coord c) {
        return (Vec2{static_cast<float>(c.x), static_cast<float>(c.y)} - centre).SqrMagnitude();
    };
    Coord best = _pieces.front()->LocalCoordinate();
    float d = squaredDistance(best);
    for (const auto& piece : _pieces) {
        const float candidate = squaredDistance(piece->LocalCoordinate());
        // The strict comparison lets the earlier piece win a tie, so the result depends on piece
        // order.
        if (candidate < d) {
            best = piece->LocalCoordinate();
            d = candidate;
        }
    }
    return {static_cast<float>(best.x), static_cast<float>(best.y)};
}
