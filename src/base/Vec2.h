/*
 * A two-component float vector passed by value, with the arithmetic, length and interpolation that
 * 2D code needs. Distance, Lerp and the compound operators are built from the basic operators, so
 * a change to one of those reaches them too.
 */
#pragma once

#include <cmath>
#include <ostream>

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared; the limit must then be squared as
    // well.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // A vector too short to carry a direction normalises to zero rather than to NaN.
    Vec2 Normalized() const {
        const float m = Magnitude();
        // (3, 4) has length 5 and gives (0.6, 0.8). A NaN length fails the comparison and also
        // gives zero.
        return m > NORMALIZE_EPSILON ? Vec2{x / m, y / m} : Vec2{};
    }

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    // Unclamped: t outside [0, 1] extrapolates.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

    // Exact comparison: results that differ only by rounding are unequal, and a NaN component
    // makes a vector unequal to itself.
    friend constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return a * s; }
    // The divisor is not checked; a zero gives infinities or NaN.
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr Vec2& operator/=(float s) { return *this = *this / s; }

    friend std::ostream& operator<<(std::ostream& os, Vec2 v) {
        return os << '(' << v.x << ", " << v.y << ')';
    }

    static constexpr float NORMALIZE_EPSILON = 1e-5f;
};
