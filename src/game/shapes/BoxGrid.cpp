/*
 * Turns cell coordinates into offsets through one factor, the pitch of tile size plus spacing, and
 * answers questions about groups of cells. The neighbour and centre functions are static and stay
 * in cell units, so no tile size enters them.
 */
#include "game/shapes/BoxGrid.h"

#include <unordered_set>

BoxGrid::BoxGrid(float tileSize, float spacing) : _tileSize(tileSize), _spacing(spacing) {}

Vec2 BoxGrid::GetRelativePositionForCoordinate(Coord coordinate) const {
    const float pitch = Pitch();
    return {pitch * static_cast<float>(coordinate.x), pitch * static_cast<float>(coordinate.y)};
}

Vec2 BoxGrid::GetRelativePositionForCoordinate(Vec2 coordinate) const {
    const float pitch = Pitch();
    return {pitch * coordinate.x, pitch * coordinate.y};
}

std::vector<Coord> BoxGrid::GetAdjacentCoordinates(Coord vec) {
    return {vec + Coord{0, 1}, vec + Coord{1, 0}, vec + Coord{0, -1}, vec + Coord{-1, 0}};
}

std::vector<Coord> BoxGrid::GetAdjacentCoordinates(const std::vector<Coord>& coordinates) {
    const std::unordered_set<Coord> members(coordinates.begin(), coordinates.end());
    // Keeps a cell that touches two members from being listed twice: for (0, 0) and (1, 1), both
    // (0, 1) and (1, 0) border both members, yet each appears once.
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

// A repeated cell weighs once per occurrence.
Vec2 BoxGrid::GetCenterOfGravityCoordinate(const std::vector<Coord>& coordinates) {
    Vec2 sum;
    for (const Coord c : coordinates) {
        sum += Vec2{static_cast<float>(c.x), static_cast<float>(c.y)};
    }
    const auto count = static_cast<float>(coordinates.size());
    return {sum.x / count, sum.y / count};
}
