/*
 * Gives a sprite's size, its world bounds and the rank of its layer, with drawSize taking the
 * place of the sprite's own size when both its sides are positive.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/GameObject.h"
#include "engine/render/Sprite.h"

#include <cmath>

Vec2 SpriteRenderer::LocalSize() const {
    if (drawSize.x > 0 && drawSize.y > 0)
        return drawSize;
    return sprite ? sprite->WorldSize() : Vec2{0, 0};
}

Bounds SpriteRenderer::GetBounds() const {
    const Vec2 local = LocalSize();
    const Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    const Vec3 scale = Object().LossyScale();
    // From pivot to centre: a pivot x of 0 on a sprite 2 wide puts the centre 1 to the right.
    const Vec3 centreOffset{(0.5f - pivot.x) * local.x, (0.5f - pivot.y) * local.y, 0};
    return Bounds{Object().TransformPoint(centreOffset),
                  Vec3{std::fabs(local.x * scale.x), std::fabs(local.y * scale.y), 0}};
}

int SpriteRenderer::SortingLayerRank(const std::string& layerName) {
    if (layerName == "Front")
        return 1;
    // Every other name, not just "Default", ranks here.
    return 0;
}
