#pragma once

#include "base/Vec2.h"

#include <ostream>

// An axis-aligned rectangle: (x, y) is its minimum corner. Which way y points depends on the
// space it lives in (y up on the screen and in canvases, y down in the immediate-mode GUI).
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float left, float bottom, float w, float h)
        : x(left), y(bottom), width(w), height(h) {}

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    constexpr bool Contains(Vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend std::ostream& operator<<(std::ostream& os, const Rect& r) {
        return os << "rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ')';
    }
};
