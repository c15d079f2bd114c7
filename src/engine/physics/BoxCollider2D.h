#pragma once

#include "base/Vec2.h"
#include "engine/Component.h"

// An axis-aligned box in the object's local space (size and offset), so the object's position,
// scale and rotation carry it along.
class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};
    Vec2 offset{0, 0};

    bool OverlapPoint(Vec2 worldPoint) const;
};
