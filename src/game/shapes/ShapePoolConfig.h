#pragma once

#include "base/Vec3.h"

// The scene values of a tray.
struct ShapePoolConfig {
    Vec3 position{0, 0, 0};
    float width = 9;
    float padding = 0.5f;
    float space = 0.5f;
    int holderCount = 3;
    float shapeScale = 0.5f;
};
