#pragma once

#include <cmath>
#include <ostream>

// A rotation as a unit quaternion.
struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    // Counter-clockwise about z, the only axis the 2D world turns about.
    static Quat AboutZ(float degrees) {
        const double half = degrees * 3.14159265358979323846 / 360.0;
        return {0, 0, static_cast<float>(std::sin(half)), static_cast<float>(std::cos(half))};
    }

    static constexpr float Dot(Quat a, Quat b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // A quaternion too short to carry a rotation normalises to the identity rather than to NaN.
    Quat Normalized() const {
        const float m = std::sqrt(Dot(*this, *this));
        return m > NORMALIZE_EPSILON ? Quat{x / m, y / m, z / m, w / m} : Identity();
    }
    // Component-wise interpolation, normalised; t is not clamped.
    static Quat Nlerp(Quat a, Quat b, float t) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }

    friend constexpr bool operator==(Quat a, Quat b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(Quat a, Quat b) { return !(a == b); }
    friend constexpr Quat operator-(Quat q) { return {-q.x, -q.y, -q.z, -q.w}; }

    friend std::ostream& operator<<(std::ostream& os, Quat q) {
        return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
    }

    static constexpr float NORMALIZE_EPSILON = 1e-6f;
};
