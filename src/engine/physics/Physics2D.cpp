#include "engine/physics/Physics2D.h"

#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"

Handle<BoxCollider2D> Physics2D::OverlapPoint(Vec2 worldPoint) {
    const auto& components = World::Current().AllComponents();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        if (!(*it)->IsAlive() || !(*it)->IsActiveAndEnabled())
            continue;
        if (auto* collider = dynamic_cast<BoxCollider2D*>(*it); collider && collider->OverlapPoint(worldPoint))
            return Handle<BoxCollider2D>(collider);
    }
    return {};
}

std::vector<Handle<BoxCollider2D>> Physics2D::OverlapPointAll(Vec2 worldPoint) {
    std::vector<Handle<BoxCollider2D>> hits;
    const auto& components = World::Current().AllComponents();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        if (!(*it)->IsAlive() || !(*it)->IsActiveAndEnabled())
            continue;
        if (auto* collider = dynamic_cast<BoxCollider2D*>(*it); collider && collider->OverlapPoint(worldPoint))
            hits.emplace_back(collider);
    }
    return hits;
}
