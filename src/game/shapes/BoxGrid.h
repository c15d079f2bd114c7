#pragma once

#include "base/Coord.h"
#include "base/MathUtils.h"
#include "base/Vec2.h"

#include <cmath>
#include <vector>

// The grid geometry: cell coordinates to positions and back, for square cells of TileSize with
// Spacing between neighbours; relative positions are measured from the centre of cell (0, 0).
// Nothing is cached: every conversion reads both fields, so a new Spacing applies to every later
// call.
class BoxGrid {
public:
    BoxGrid(float tileSize, float spacing);

    float TileSize() const { return _tileSize; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float value) { _spacing = value; }

    Vec2 GetRelativePositionForCoordinate(Coord coordinate) const;
    // The fractional form, for a centre of gravity in cell units.
    Vec2 GetRelativePositionForCoordinate(Vec2 coordinate) const;
    // Halves go to the even cell. A zero pitch divides by zero. Inline: every drag frame asks.
    Coord GetNearestCoordinateForRelativePosition(Vec2 pos) const {
        const float pitch = Pitch();
        return {RoundToCell(pos.x / pitch), RoundToCell(pos.y / pitch)};
    }
    // -relCoordinate; baseCoordinate does not take part.
    Coord InverseCoordinate(Coord baseCoordinate, Coord relCoordinate) const {
        (void)baseCoordinate;
        return -relCoordinate;
    }

    // baseCoordinate + relCoordinate - newBaseCoordinate
    static Coord RelativeCoordinate(Coord baseCoordinate, Coord relCoordinate,
                                    Coord newBaseCoordinate) {
        return baseCoordinate + relCoordinate - newBaseCoordinate;
    }
    // Above, right, below, left; unbounded.
    static std::vector<Coord> GetAdjacentCoordinates(Coord vec);
    // Cells touching the set by an edge and not in it: for each member in order its neighbours
    // in the order above, first occurrence kept.
    static std::vector<Coord> GetAdjacentCoordinates(const std::vector<Coord>& coordinates);
    // Mean of the coordinates in cell units; an empty list gives NaN.
    static Vec2 GetCenterOfGravityCoordinate(const std::vector<Coord>& coordinates);

private:
    float Pitch() const { return _tileSize + _spacing; }
    // MathUtils::RoundToInt without its calls: within 2^22 of zero, adding and taking away
    // 1.5 * 2^23 leaves the value rounded half to even, as the sum's last place is the unit.
    // Huge values and NaN take the general rounding.
    static int RoundToCell(float value) {
        constexpr float SHIFT = 12582912.0f;
        if (std::fabs(value) <= 4194304.0f)
            return static_cast<int>((value + SHIFT) - SHIFT);
        return MathUtils::RoundToInt(value);
    }

    float _tileSize = 0;
    float _spacing = 0;
};
