/*
 * Answers point queries by walking the current world's collider index and testing each live,
 * enabled box. Both queries share that walk and differ in what their visitor returns: false
 * settles for the first hit, true goes on to gather the rest.
 */
#include "engine/physics/Physics2D.h"

#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"

namespace {
// Calls visit with every enabled collider of an active object under the point, most recently
// created first, until visit returns false.
template <class F> void ForEachColliderAt(Vec2 worldPoint, F&& visit) {
    const auto& colliders = World::Current().IndexOf<BoxCollider2D>();
    // Newest first holds only while the index keeps creation order.
    for (auto it = colliders.rbegin(); it != colliders.rend(); ++it) {
        if (!(*it)->IsAlive() || !(*it)->IsActiveAndEnabled())
            continue;
        auto* collider = static_cast<BoxCollider2D*>(*it);
        // The visitor runs only on a hit, so a miss never ends the walk.
        if (collider->OverlapPoint(worldPoint) && !visit(collider))
            return;
    }
}
} // namespace

Handle<BoxCollider2D> Physics2D::OverlapPoint(Vec2 worldPoint) {
    Handle<BoxCollider2D> hit;
    ForEachColliderAt(worldPoint, [&](BoxCollider2D* collider) {
        hit = Handle<BoxCollider2D>(collider);
        return false;
    });
    return hit;
}

std::vector<Handle<BoxCollider2D>> Physics2D::OverlapPointAll(Vec2 worldPoint) {
    std::vector<Handle<BoxCollider2D>> hits;
    ForEachColliderAt(worldPoint, [&](BoxCollider2D* collider) {
        hits.emplace_back(collider);
        return true;
    });
    return hits;
}
