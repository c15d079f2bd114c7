#include "game/shapes/BoxGrid.h"

#include "base/MathUtils.h"

#include <cstdint>
#include <unordered_set>

namespace {

// MathUtils::RoundToInt, without its calls where the value is not a half: a candidate rounded
// half away from zero is the answer when the value lies strictly within half a cell of it, which
// leaves only exact halves, huge values and NaN to the general rounding.
int RoundToCell(float value) {
    const double v = value;
    if (v > -1e9 && v < 1e9) {
        const auto candidate = static_cast<int64_t>(v >= 0 ? v + 0.5 : v - 0.5);
        const double n = static_cast<double>(candidate);
        if (v > n - 0.5 && v < n + 0.5)
            return static_cast<int>(candidate);
    }
    return MathUtils::RoundToInt(value);
}

} // namespace

BoxGrid::BoxGrid(float tileSize, float spacing) : _tileSize(tileSize), _spacing(spacing) {}

Vec2 BoxGrid::GetRelativePositionForCoordinate(Coord coordinate) const {
    const float pitch = Pitch();
    return {pitch * static_cast<float>(coordinate.x), pitch * static_cast<float>(coordinate.y)};
}

Vec2 BoxGrid::GetRelativePositionForCoordinate(Vec2 coordinate) const {
    const float pitch = Pitch();
    return {pitch * coordinate.x, pitch * coordinate.y};
}

Coord BoxGrid::GetNearestCoordinateForRelativePosition(Vec2 pos) const {
    const float pitch = Pitch();
    return {RoundToCell(pos.x / pitch), RoundToCell(pos.y / pitch)};
}

std::vector<Coord> BoxGrid::GetAdjacentCoordinates(Coord vec) {
    return {vec + Coord{0, 1}, vec + Coord{1, 0}, vec + Coord{0, -1}, vec + Coord{-1, 0}};
}

std::vector<Coord> BoxGrid::GetAdjacentCoordinates(const std::vector<Coord>& coordinates) {
    const std::unordered_set<Coord> members(coordinates.begin(), coordinates.end());
    std::unordered_set<Coord> emitted;
    std::vector<Coord> result;
    for (const Coord cell : coordinates) {
        for (const Coord neighbour : GetAdjacentCoordinates(cell)) {
            if (members.count(neighbour) == 0 && emitted.insert(neighbour).second) {
                result.push_back(neighbour);
            }
        }
    }
    return result;
}

Vec2 BoxGrid::GetCenterOfGravityCoordinate(const std::vector<Coord>& coordinates) {
    Vec2 sum;
    for (const Coord c : coordinates) {
        sum += Vec2{static_cast<float>(c.x), static_cast<float>(c.y)};
    }
    const auto count = static_cast<float>(coordinates.size());
    return {sum.x / count, sum.y / count};
}
