/*
 * Builds each result from arguments passed by value, so the caller's vector stays unchanged and
 * nothing is kept between calls.
 */
#include "game/common/VectorExtensions.h"

#include "base/MathUtils.h"

Vec3 VectorExtensions::WithX(Vec3 vec, float x) {
    return {x, vec.y, vec.z};
}

Vec3 VectorExtensions::WithY(Vec3 vec, float y) {
    return {vec.x, y, vec.z};
}

Vec3 VectorExtensions::WithZ(Vec3 vec, float z) {
    return {vec.x, vec.y, z};
}

Vec2 VectorExtensions::WithX(Vec2 vec, float x) {
    return {x, vec.y};
}

Vec2 VectorExtensions::WithY(Vec2 vec, float y) {
    return {vec.x, y};
}

Vec3 VectorExtensions::WithXY(Vec3 vec, float x, float y) {
    return {x, y, vec.z};
}

Vec3 VectorExtensions::WithXZ(Vec3 vec, float x, float z) {
    return {x, vec.y, z};
}

Vec3 VectorExtensions::WithYZ(Vec3 vec, float y, float z) {
    return {vec.x, y, z};
}

Vec2 VectorExtensions::ToXZ(Vec3 vec) {
    return {vec.x, vec.z};
}

// The 2D y becomes z: {3, 7} with y = 2 gives {3, 2, 7}, and ToXZ turns that back into {3, 7}.
Vec3 VectorExtensions::ToXZtoXYZ(Vec2 vec, float y) {
    return {vec.x, y, vec.y};
}

// Components are rounded separately: {2.5, 3.5} gives {2, 4}.
Coord VectorExtensions::RoundToInt(Vec2 vec) {
    return {MathUtils::RoundToInt(vec.x), MathUtils::RoundToInt(vec.y)};
}

Coord3 VectorExtensions::RoundToInt(Vec3 vec) {
    return {MathUtils::RoundToInt(vec.x), MathUtils::RoundToInt(vec.y),
            MathUtils::RoundToInt(vec.z)};
}
