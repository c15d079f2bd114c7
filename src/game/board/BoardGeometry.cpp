#include "game/board/BoardGeometry.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "game/board/Board.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void StoreBits(uint32_t* out, Vec3 v) {
    out[0] = Bits(v.x);
    out[1] = Bits(v.y);
    out[2] = Bits(v.z);
}

bool SameBits(const uint32_t* bits, Vec3 v) {
    return bits[0] == Bits(v.x) && bits[1] == Bits(v.y) && bits[2] == Bits(v.z);
}

} // namespace

void BoardGeometry::Reset(int rows) {
    _valid = false;
    _rows = std::max(rows, 0);
    const size_t count = static_cast<size_t>(_rows);
    _cells.assign(count * count, Cell{});
}

BoardGeometry::Link BoardGeometry::LinkOf(const GameObject& object) {
    Link link;
    link.object = &object;
    StoreBits(link.bits, object.LocalPosition());
    StoreBits(link.bits + 3, object.LocalScale());
    link.bits[6] = Bits(object.LocalRotation());
    return link;
}

bool BoardGeometry::SameSize(const Board& board) const {
    return _sizeBits[0] == Bits(board._width) && _sizeBits[1] == Bits(board._tileSize) &&
           board._boxGrid && _sizeBits[2] == Bits(board._boxGrid->TileSize()) &&
           _sizeBits[3] == Bits(board._boxGrid->Spacing());
}

bool BoardGeometry::Unchanged(const Board& board) const {
    if (!_valid || !SameSize(board))
        return false;
    const GameObject* object = &board.Object();
    for (const Link& link : _chain) {
        if (object != link.object || !SameBits(link.bits, object->LocalPosition()) ||
            !SameBits(link.bits + 3, object->LocalScale()) ||
            link.bits[6] != Bits(object->LocalRotation()))
            return false;
        object = object->Parent();
    }
    return object == nullptr;
}

void BoardGeometry::Sync(const Board& board) {
    const GameObject& object = board.Object();
    const uint64_t transformVersion = object.TransformVersion();
    if (_valid && transformVersion == _transformVersion && _chain.front().object == &object &&
        SameSize(board))
        return;
    if (!Unchanged(board))
        Rebuild(board);
    _transformVersion = transformVersion;
}

void BoardGeometry::Rebuild(const Board& board) {
    if (!board._boxGrid)
        throw InvalidOperationException("The board has not been built");
    _chain.clear();
    for (const GameObject* object = &board.Object(); object; object = object->Parent())
        _chain.push_back(LinkOf(*object));
    _sizeBits[0] = Bits(board._width);
    _sizeBits[1] = Bits(board._tileSize);
    _sizeBits[2] = Bits(board._boxGrid->TileSize());
    _sizeBits[3] = Bits(board._boxGrid->Spacing());
    _grid = board._boxGrid;
    _origin = board.Origin();
    _snapSquared = SquaredRadiusBound(board._tileSize * Board::SNAP_RADIUS_FACTOR);
    for (Cell& cell : _cells)
        cell.valid = false;
    _valid = true;
    ++_version;
}

void BoardGeometry::Load(const Board& board, Coord c, Cell& cell) {
    cell.world = board.TileAt(c.x, c.y)->Object().Position();
    cell.valid = true;
}

std::optional<BoardGeometry::CellSpan> BoardGeometry::SpanOf(Coord cell) const {
    // Nearest never decreases along an axis for a positive pitch (each rounding step keeps the
    // order), so two positions that give `cell` bound positions that all give it. They are
    // taken just inside half a pitch and checked.
    const float pitch = _grid->TileSize() + _grid->Spacing();
    if (!(pitch > 0) || !std::isfinite(pitch) || !std::isfinite(_origin.x) ||
        !std::isfinite(_origin.y))
        return std::nullopt;
    constexpr float INSIDE = 0.499f;
    const Vec2 centre{static_cast<float>(cell.x), static_cast<float>(cell.y)};
    const CellSpan span{_origin + (centre - Vec2{INSIDE, INSIDE}) * pitch,
                        _origin + (centre + Vec2{INSIDE, INSIDE}) * pitch};
    if (Nearest(span.low) != cell || Nearest(span.high) != cell)
        return std::nullopt;
    return span;
}

float BoardGeometry::SquaredRadiusBound(float radius) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    if (std::isnan(radius) || radius < 0)
        return std::numeric_limits<float>::quiet_NaN();
    if (radius == INF)
        return INF;
    // radius squared is within an ulp or two of the bound; walk to it.
    float bound = std::min(radius * radius, std::numeric_limits<float>::max());
    while (bound > 0 && std::sqrt(bound) > radius)
        bound = std::nextafter(bound, 0.0f);
    for (float next = std::nextafter(bound, INF); std::sqrt(next) <= radius;
         next = std::nextafter(bound, INF))
        bound = next;
    return bound;
}
