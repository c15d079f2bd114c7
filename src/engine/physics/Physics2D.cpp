#include "engine/physics/Physics2D.h"

#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"

Handle<BoxCollider2D> Physics2D::OverlapPoint(Vec2 worldPoint) {
    const auto& colliders = World::Current().IndexOf<BoxCollider2D>();
    for (auto it = colliders.rbegin(); it != colliders.rend(); ++it) {
        if (!(*it)->IsAlive() || !(*it)->IsActiveAndEnabled())
            continue;
        auto* collider = static_cast<BoxCollider2D*>(*it);
        if (collider->OverlapPoint(worldPoint))
            return Handle<BoxCollider2D>(collider);
    }
    return {};
}

std::vector<Handle<BoxCollider2D>> Physics2D::OverlapPointAll(Vec2 worldPoint) {
    std::vector<Handle<BoxCollider2D>> hits;
    const auto& colliders = World::Current().IndexOf<BoxCollider2D>();
    for (auto it = colliders.rbegin(); it != colliders.rend(); ++it) {
        if (!(*it)->IsAlive() || !(*it)->IsActiveAndEnabled())
            continue;
        auto* collider = static_cast<BoxCollider2D*>(*it);
        if (collider->OverlapPoint(worldPoint))
            hits.emplace_back(collider);
    }
    return hits;
}
