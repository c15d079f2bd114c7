#pragma once

#include "base/Rgba.h"
#include "engine/Component.h"
#include "engine/render/Bounds.h"

#include <memory>
#include <string>

class Sprite;

// Draws a sprite at its object's transform. Layers are drawn "Default" first, then "Front";
// inside a layer by order, then by creation.
class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Rgba color{1, 1, 1, 1};
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // World size override: when positive the sprite is stretched to this size (before the
    // object's scale), as a sliced sprite would be.
    Vec2 drawSize{0, 0};

    // The picture's world bounds: the sprite's size under the object's scale, centred on the
    // sprite's pivot point.
    Bounds GetBounds() const;
    Vec2 LocalSize() const;

    static int SortingLayerRank(const std::string& layerName);
};
