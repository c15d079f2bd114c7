#pragma once

#include "base/Vec3.h"
#include "engine/Component.h"

// A 3D collider the 2D game never queries; only its enabled flag takes part in the logic.
class Collider3D : public Component {
public:
    Vec3 size{1, 1, 1};
};
