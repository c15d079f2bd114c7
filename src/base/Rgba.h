/*
 * A plain float colour with interpolation, exact comparison and printing. Nothing here clamps, so
 * a component can leave 0..1 through the constructor or through Lerp.
 */
#pragma once

#include <ostream>

// Colour with components in 0..1; the default is opaque white.
struct Rgba {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Rgba() = default;
    constexpr Rgba(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}

    // Unclamped, component-wise a + (b - a) * t.
    static constexpr Rgba Lerp(Rgba from, Rgba to, float t) {
        // Alpha is blended separately, like the other channels: from 1 to 0 at t = 0.25 it gives
        // 0.75.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }

    friend constexpr bool operator==(Rgba p, Rgba q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    }
    friend constexpr bool operator!=(Rgba p, Rgba q) { return !(p == q); }

    friend std::ostream& operator<<(std::ostream& os, Rgba c) {
        return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
    }
};
