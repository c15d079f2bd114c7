#pragma once

#include "base/Vec3.h"

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 size;

    Vec3 Min() const { return center - size * 0.5f; }
    Vec3 Max() const { return center + size * 0.5f; }
    Vec3 Extents() const { return size * 0.5f; }
};
