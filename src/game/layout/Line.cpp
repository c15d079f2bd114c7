/*
 * Does line geometry on a slope and intercept, with a separate x for vertical lines, whose slope
 * is infinite. The nearest point is where the line crosses its perpendicular through the given
 * point, and distance, reflection and rotation are all derived from it. A change to the crossing
 * or perpendicular code therefore reaches all of them.
 */
#include "game/layout/Line.h"

#include "engine/Exceptions.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace {

constexpr float DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;

// Fewest significant digits that read back as the same float in the classic locale.
int ShortestPrecision(float value) {
    // This is 9 for an IEEE float, enough for any value to survive the round trip, so the loop
    // tries only 1 to 8 digits. 0.1 succeeds with one digit; 0.25 needs two.
    const int maxDigits = std::numeric_limits<float>::max_digits10;
    for (int digits = 1; digits < maxDigits; ++digits) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(digits);
        out << value;
        std::istringstream in(out.str());
        in.imbue(std::locale::classic());
        float parsed = 0;
        if (in >> parsed && parsed == value)
            return digits;
    }
    return maxDigits;
}

std::string FormatNumber(float value, const std::locale& locale) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    std::ostringstream out;
    out.imbue(locale);
    out.precision(ShortestPrecision(value));
    out << value;
    return out.str();
}

} // namespace

Line::Line(float m, float c) : C(c), _m(m) {}

Line::Line(bool vertical, float xVertical)
    : IsVertical(vertical), XVertical(xVertical), _m(std::numeric_limits<float>::infinity()) {}

Line::Line(Vec2 relVec, Vec2 baseVec) {
    if (std::fabs(relVec.x) < VERTICAL_THRESHOLD) {
        _m = std::numeric_limits<float>::infinity();
        IsVertical = true;
        XVertical = baseVec.x;
        return;
    }
    _m = relVec.y / relVec.x;
    const Vec2 p = relVec + baseVec;
    // For direction (2, 4) through (1, 1), the slope is 2 and p is (3, 5), so C is 5 - 6 = -1.
    C = p.y - _m * p.x;
}

float Line::M() const {
    return IsVertical ? std::numeric_limits<float>::infinity() : _m;
}

Vec2 Line::NormalizedVec() const {
    return IsVertical ? Vec2{0, 1} : Vec2{1, _m}.Normalized();
}

float Line::GetY(float x) const {
    return C + M() * x;
}

float Line::GetX(float y) const {
    if (IsVertical)
        return XVertical;
    if (M() == 0)
        return C;
    return (y - C) / M();
}

std::string Line::ToString() const {
    if (IsVertical)
        return "X = " + FormatNumber(XVertical, std::locale());
    return "m:" + FormatNumber(M(), std::locale::classic()) +
           " c:" + FormatNumber(C, std::locale::classic());
}

Vec2 Line::GetCrossPoint(const Line& firstLine, const Line& secondLine) {
    const float m1 = firstLine.M();
    const float m2 = secondLine.M();
    // Two vertical lines need their own test because infinity minus infinity is NaN, which fails
    // the comparison. The tolerance is the smallest positive float, so only equal slopes count as
    // parallel, not nearly equal ones.
    if ((firstLine.IsVertical && secondLine.IsVertical) ||
        std::fabs(m1 - m2) < std::numeric_limits<float>::denorm_min())
        throw InvalidOperationException("");
    if (firstLine.IsVertical) {
        const float x = firstLine.XVertical;
        return {x, secondLine.C + m2 * x};
    }
    if (secondLine.IsVertical) {
        const float x = secondLine.XVertical;
        return {x, firstLine.C + m1 * x};
    }
    // Solves m1·x + c1 = m2·x + c2. For y = x and y = -x + 2 this gives x = 2 / 2 = 1.
    const float x = (secondLine.C - firstLine.C) / (m1 - m2);
    return {x, firstLine.C + m1 * x};
}

Line Line::GetPerpendicularLine(Vec2 point) const {
    if (IsVertical)
        return Line(0.0f, point.y);
    // A nearly flat line would make -1 / M() huge or infinite, so its perpendicular is built as a
    // vertical line instead.
    if (std::fabs(M()) <= VERTICAL_THRESHOLD)
        return Line(true, point.x);
    const float slope = -1.0f / M();
    return Line(slope, point.y - slope * point.x);
}

Vec2 Line::GetNearestDistancePoint(Vec2 point) const {
    return GetCrossPoint(GetPerpendicularLine(point), *this);
}

float Line::GetDistanceToPoint(Vec2 point) const {
    return (point - GetNearestDistancePoint(point)).Magnitude();
}

Vec2 Line::GetReflectPoint(Vec2 point) const {
    return point + 2.0f * (GetNearestDistancePoint(point) - point);
}

Line Line::GetRotateAroundLine(Vec2 point, float angle) const {
    const Vec2 normal = GetNearestDistancePoint(point) - point;
    const float radians = angle * DEGREES_TO_RADIANS;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const Vec2 rotated{normal.x * cosine - normal.y * sine, normal.x * sine + normal.y * cosine};
    // The rotated vector only supplies a direction here; the result is perpendicular to it at its
    // tip. A zero vector counts as vertical, which is why a point on the line yields a horizontal
    // one.
    return Line(rotated).GetPerpendicularLine(point + rotated);
}

Line Line::GetRelativeLine(Vec2 point) const {
    if (IsVertical)
        return Line(true, XVertical - point.x);
    // Moves the intercept by substituting x + point.x and y + point.y. With y = 2x + 1 and origin
    // (1, 1), C becomes 1 + 2 - 1 = 2.
    return Line(M(), C + M() * point.x - point.y);
}
