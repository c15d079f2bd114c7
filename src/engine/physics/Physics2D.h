#pragma once

#include "base/Vec2.h"
#include "engine/Handle.h"

#include <vector>

class BoxCollider2D;

// Point queries over the enabled 2D colliders of active objects.
class Physics2D {
public:
    // The most recently created collider under the point, or none.
    static Handle<BoxCollider2D> OverlapPoint(Vec2 worldPoint);
    // Every collider under the point, most recently created first.
    static std::vector<Handle<BoxCollider2D>> OverlapPointAll(Vec2 worldPoint);
};
