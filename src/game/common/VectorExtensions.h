#pragma once

#include "base/Coord.h"
#include "base/Coord3.h"
#include "base/Vec2.h"
#include "base/Vec3.h"

// Pure copies of vectors with components replaced, x-z plane conversions and rounding to
// integer vectors (halves to the even neighbour).
class VectorExtensions {
public:
    static Vec3 WithX(Vec3 vec, float x);
    static Vec3 WithY(Vec3 vec, float y);
    static Vec3 WithZ(Vec3 vec, float z);
    static Vec2 WithX(Vec2 vec, float x);
    static Vec2 WithY(Vec2 vec, float y);
    static Vec3 WithXY(Vec3 vec, float x, float y);
    static Vec3 WithXZ(Vec3 vec, float x, float z);
    static Vec3 WithYZ(Vec3 vec, float y, float z);

    // (vec.x, vec.z)
    static Vec2 ToXZ(Vec3 vec);
    // (vec.x, y, vec.y): the 2D vector is read as a point of the x-z plane.
    static Vec3 ToXZtoXYZ(Vec2 vec, float y = 0);

    static Coord RoundToInt(Vec2 vec);
    static Coord3 RoundToInt(Vec3 vec);
};
