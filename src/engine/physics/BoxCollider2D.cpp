/*
 * Carries a world point into the object's local space, where the box stays axis-aligned, and
 * counts its edges as inside.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/GameObject.h"

#include <cmath>

bool BoxCollider2D::OverlapPoint(Vec2 worldPoint) const {
    const Vec3 local = Object().InverseTransformPoint(Vec3{worldPoint.x, worldPoint.y, 0});
    return std::fabs(local.x - offset.x) <= size.x * 0.5f &&
           std::fabs(local.y - offset.y) <= size.y * 0.5f;
}
