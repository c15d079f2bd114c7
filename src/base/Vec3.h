/*
 * A three-component float vector that mirrors Vec2 and converts to and from it. Distance, Lerp and
 * the compound operators are built from the basic operators. The step down to two dimensions drops
 * z, so code that goes through Vec2 and back must pass z again to keep it.
 */
#pragma once

#include "base/Vec2.h"

#include <cmath>
#include <ostream>

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    // Not explicit, so a braced pair such as {1, 2} also makes a Vec3, with z at 0.
    constexpr Vec3(float xValue, float yValue, float zValue = 0)
        : x(xValue), y(yValue), z(zValue) {}
    // Explicit, so a Vec2 does not turn into a Vec3 unnoticed where one is expected.
    constexpr explicit Vec3(Vec2 v, float zValue = 0) : x(v.x), y(v.y), z(zValue) {}

    static constexpr Vec3 FromVec2(Vec2 v, float z = 0) { return Vec3{v, z}; }
    constexpr Vec2 ToVec2() const { return {x, y}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Compare this with a squared limit: a distance of 5 means 25 here.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // A vector too short to carry a direction normalises to zero rather than to NaN.
    Vec3 Normalized() const {
        const float m = Magnitude();
        // (0, 3, 4) has length 5 and gives (0, 0.6, 0.8); a length equal to the threshold still
        // gives zero.
        return m > NORMALIZE_EPSILON ? Vec3{x / m, y / m, z / m} : Vec3{};
    }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    // Unclamped: t outside [0, 1] extrapolates.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

    // Exact on all three components, so two points that match in x and y but differ in z are
    // unequal.
    friend constexpr bool operator==(Vec3 a, Vec3 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend constexpr bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }
    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr Vec3& operator/=(float s) { return *this = *this / s; }

    friend std::ostream& operator<<(std::ostream& os, Vec3 v) {
        return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    }

    // Measured against the length itself, not the squared length.
    static constexpr float NORMALIZE_EPSILON = 1e-5f;
};
