/*
 * Holds three integers as a plain value with exact comparison and printing. Unlike Coord it has no
 * arithmetic and no hash, so it cannot key an unordered container by default.
 */
#pragma once

#include <cstdint>
#include <ostream>

// Integer 3-vector, the result of rounding a Vec3 component-wise.
struct Coord3 {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    constexpr Coord3() = default;
    constexpr Coord3(std::int32_t xValue, std::int32_t yValue, std::int32_t zValue)
        : x(xValue), y(yValue), z(zValue) {}

    friend constexpr bool operator==(Coord3 a, Coord3 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend constexpr bool operator!=(Coord3 a, Coord3 b) { return !(a == b); }

    friend std::ostream& operator<<(std::ostream& os, Coord3 c) {
        return os << '(' << c.x << ", " << c.y << ", " << c.z << ')';
    }
};
