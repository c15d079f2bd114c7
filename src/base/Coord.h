/*
 * Gives grid code a small integer value type that can be compared, added, printed and used as a
 * key in unordered containers. The compound operators go through the binary ones, and the hash
 * agrees with equality because both read exactly x and y.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>

// Integer cell coordinate; x grows to the right, y upwards.
struct Coord {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Coord() = default;
    constexpr Coord(std::int32_t xValue, std::int32_t yValue) : x(xValue), y(yValue) {}

    friend constexpr bool operator==(Coord a, Coord b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Coord a, Coord b) { return !(a == b); }
    friend constexpr Coord operator+(Coord a, Coord b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Coord operator-(Coord a, Coord b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Coord operator-(Coord a) { return {-a.x, -a.y}; }
    constexpr Coord& operator+=(Coord other) { return *this = *this + other; }
    constexpr Coord& operator-=(Coord other) { return *this = *this - other; }

    friend std::ostream& operator<<(std::ostream& os, Coord c) {
        return os << '(' << c.x << ", " << c.y << ')';
    }
};

template <> struct std::hash<Coord> {
    std::size_t operator()(Coord c) const noexcept {
        // The cast through uint32_t keeps a negative y from sign-extending over the half that
        // holds x: (1, -1) packs to 0x00000001FFFFFFFF.
        const auto packed = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.x)) << 32) |
                            static_cast<std::uint32_t>(c.y);
        return std::hash<std::uint64_t>{}(packed);
    }
};
