#pragma once

#include "base/Vec3.h"

#include <limits>

// The scene values of a tray.
struct ShapePoolConfig {
    Vec3 position{0, 0, 0};
    float width = 9;
    float padding = 0.5f;
    float space = 0.5f;
    int holderCount = 3;
    float shapeScale = 0.5f;

    // The width of one slot between the padding and the gaps; needs at least one slot.
    float SlotWidth() const {
        const float n = static_cast<float>(holderCount);
        return (width - 2 * padding - space * (n - 1)) / n;
    }
    // The distance between neighbouring slots' centres; infinite for a tray without slots.
    float SlotPitch() const {
        return holderCount < 1 ? std::numeric_limits<float>::infinity() : SlotWidth() + space;
    }
};
