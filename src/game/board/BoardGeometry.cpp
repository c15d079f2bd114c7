/*
 * Caches where a board's cells lie in the world, so that repeated queries need not walk the
 * transforms. Sync must run before a read: it compares the transform version, then the stored bits
 * of the board and its ancestors, and rebuilds when they differ. A rebuild refreshes the origin,
 * snap bound and cell bounds at once but only marks cell positions stale, for Load to read from
 * the tiles. The bounds come from probing BoxGrid itself, so they agree with its rounding.
 */
#include "game/board/BoardGeometry.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "game/board/Board.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Comparing bits instead of values lets a NaN match itself, so it does not force a rebuild at each
// read, while 0 and -0 count as different.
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
    _bounded = false;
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
        // The pointer test comes first: stored objects are never null, so a chain that has become
        // shorter stops here before `object` is dereferenced. The stored pointer is only compared.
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
    // A valid cache has at least the board itself in its chain, so front() exists.
    if (_valid && transformVersion == _transformVersion && _chain.front().object == &object &&
        SameSize(board))
        return;
    if (!Unchanged(board))
        Rebuild(board);
    // Also stored when the bits matched, so the next call can return early.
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
    FindCellBounds();
    _valid = true;
    ++_version;
}

// _lowX[k] is the lowest x whose nearest column is k or more, so column k spans _lowX[k] up to but
// excluding _lowX[k + 1], hence R + 1 entries. With origin -3.521875 and pitch 1.00625, the
// entries for 8 rows run from about -4.025 to 4.025. An early return leaves _bounded false.
void BoardGeometry::FindCellBounds() {
    _bounded = false;
    const float pitch = _grid->TileSize() + _grid->Spacing();
    if (_rows <= 0 || !(pitch > 0) || !std::isfinite(pitch) || !std::isfinite(_origin.x) ||
        !std::isfinite(_origin.y))
        return;
    const size_t count = static_cast<size_t>(_rows) + 1;
    _lowX.resize(count);
    _lowY.resize(count);
    for (int k = 0; k <= _rows; ++k) {
        const std::optional<float> x = LowestOf(k, true);
        const std::optional<float> y = LowestOf(k, false);
        if (!x || !y)
            return;
        _lowX[static_cast<size_t>(k)] = *x;
        _lowY[static_cast<size_t>(k)] = *y;
        // Each cell holds some positions, so the bounds rise.
        if (k > 0 && (!(_lowX[static_cast<size_t>(k - 1)] < *x) ||
                      !(_lowY[static_cast<size_t>(k - 1)] < *y)))
            return;
    }
    _inversePitch = 1.0f / pitch;
    _bounded = true;
}

std::optional<float> BoardGeometry::LowestOf(int k, bool alongX) const {
    // Floats in the order of their values, as unsigned keys: between two finite floats every key
    // is a finite float, and the nearest cell never decreases along the keys.
    const auto key = [](float f) {
        // 1.0f is 0x3f800000 and gets key 0xbf800000; -1.0f is 0xbf800000 and gets 0x407fffff,
        // which is lower.
        uint32_t bits = Bits(f);
        return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    };
    const auto value = [](uint32_t ordered) {
        const uint32_t bits = (ordered & 0x80000000u) != 0 ? ordered & 0x7fffffffu : ~ordered;
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    };
    const auto cell = [&](uint32_t ordered) {
        const float v = value(ordered);
        const Vec2 p = alongX ? Vec2{v, _origin.y} : Vec2{_origin.x, v};
        // Subtracting the origin here makes the rounding of that step part of the bound.
        const Coord c = _grid->GetNearestCoordinateForRelativePosition(p - _origin);
        return alongX ? c.x : c.y;
    };
    const float pitch = _grid->TileSize() + _grid->Spacing();
    const float origin = alongX ? _origin.x : _origin.y;
    const float guess = origin + (static_cast<float>(k) - 0.5f) * pitch;
    if (!std::isfinite(guess))
        return std::nullopt;
    // Widen a bracket around the guess until the cell below is under k and the one above is
    // not, then halve it.
    uint32_t low = key(guess);
    uint32_t high = low;
    // Steps of 1, 2, 4 reach 1, 3, 7 floats away. The tests give up before the key wraps round,
    // once the step itself has overflowed to 0, and before a value that is not finite.
    for (uint32_t step = 1; cell(low) >= k; step *= 2) {
        if (step == 0 || low < step || !std::isfinite(value(low - step)))
            return std::nullopt;
        low -= step;
    }
    for (uint32_t step = 1; cell(high) < k; step *= 2) {
        if (step == 0 || high > ~step || !std::isfinite(value(high + step)))
            return std::nullopt;
        high += step;
    }
    // Holds throughout: cell(low) < k <= cell(high). Once the keys are adjacent, high is the
    // lowest float that reaches k.
    while (high - low > 1) {
        const uint32_t middle = low + (high - low) / 2;
        if (cell(middle) >= k)
            high = middle;
        else
            low = middle;
    }
    return value(high);
}

// c has to be inside the built board: TileAt does no range check and its result is dereferenced.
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
    // For pitch 1.00625 the corners lie about 0.50212 from the centre on each axis, short of the
    // half pitch 0.503125; if rounding still moves one to another cell, there is no span.
    if (Nearest(span.low) != cell || Nearest(span.high) != cell)
        return std::nullopt;
    return span;
}

// Gives the largest float whose rounded square root is at most the radius, so a squared distance
// can be compared without a root and give the same answer. For radius 0.5 that is one float above
// 0.25, whose root still rounds to 0.5.
float BoardGeometry::SquaredRadiusBound(float radius) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    // NaN compares false with every distance, so nothing lies within a negative or NaN radius.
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
