#pragma once

#include "base/Vec2.h"

#include <string>

// A straight line of the 2D world plane: y = M·x + C, or x = XVertical when vertical.
// A value type; every operation returns a new line or point and leaves this one unchanged.
class Line {
public:
    // Below this |x| a direction counts as vertical; a slope at or below it has a vertical
    // perpendicular.
    static constexpr float VERTICAL_THRESHOLD = 0.00001f;

    // The horizontal line y = 0.
    Line() = default;
    Line(float m, float c);
    // `_m` is +infinity and C 0 whatever `vertical` says.
    Line(bool vertical, float xVertical);
    // The line through `baseVec` with direction `relVec`.
    explicit Line(Vec2 relVec, Vec2 baseVec = {0, 0});

    // +infinity for a vertical line.
    float M() const;
    void SetM(float m) { _m = m; }
    // (1, m) normalised, or (0, 1) for a vertical line.
    Vec2 NormalizedVec() const;

    // Not finite for a vertical line.
    float GetY(float x) const;
    // XVertical for a vertical line, C for a slope of exactly 0.
    float GetX(float y) const;

    // "m:<slope> c:<intercept>" independent of any locale; "X = <x>" in the global C++
    // locale's number format.
    std::string ToString() const;

    // Throws InvalidOperationException for parallel lines (both vertical or equal slopes).
    static Vec2 GetCrossPoint(const Line& firstLine, const Line& secondLine);

    Line GetPerpendicularLine(Vec2 point) const;
    // The foot of the perpendicular from `point`.
    Vec2 GetNearestDistancePoint(Vec2 point) const;
    float GetDistanceToPoint(Vec2 point) const;
    Vec2 GetReflectPoint(Vec2 point) const;
    // Rotated counter-clockwise by `angle` degrees about `point`; a point on the line gives the
    // horizontal line through it.
    Line GetRotateAroundLine(Vec2 point, float angle) const;
    // The same line in coordinates whose origin is `point`.
    Line GetRelativeLine(Vec2 point) const;

    float C = 0;
    bool IsVertical = false;
    float XVertical = 0;

private:
    float _m = 0;
};
