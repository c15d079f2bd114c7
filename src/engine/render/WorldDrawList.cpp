/*
 * Turns the world's renderers into a sorted list of items and works out where each one lands on
 * screen. Build gathers from three component types, and a null sprite pointer marks an item as a
 * particle burst, which is how Draw picks the callback. Items borrow pointers into the components
 * instead of copying, so they hold only while those components and their particle vectors stay in
 * place. The Place overloads need nothing from the list, just the thing to draw and the camera.
 */
#include "engine/render/WorldDrawList.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleBursts.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

void WorldDrawList::Build(World& world, std::vector<Item>& items) {
    items.clear();
    if (!Camera::Main())
        return;
    for (const SpriteRenderer* renderer : world.ComponentsOfType<SpriteRenderer>())
        if (renderer->sprite)
            items.push_back({SpriteRenderer::SortingLayerRank(renderer->sortingLayerName),
                             renderer->sortingOrder, renderer});
    for (const ParticleSystem* system : world.ComponentsOfType<ParticleSystem>())
        if (const auto& particles = system->Particles(); !particles.empty())
            items.push_back({SpriteRenderer::SortingLayerRank(system->sortingLayerName),
                             system->sortingOrder, nullptr, &particles, &system->mainTexture,
                             system});
    for (const ParticleBursts* bursts : world.ComponentsOfType<ParticleBursts>()) {
        const int layer = SpriteRenderer::SortingLayerRank(bursts->sortingLayerName);
        for (size_t i = 0; i < bursts->Count(); ++i)
            if (const auto& particles = bursts->Particles(i); !particles.empty())
                items.push_back({layer, bursts->sortingOrder, nullptr, &particles,
                                 &bursts->TextureOf(i), bursts});
    }
    // Both lists come in creation order, which the stable sort keeps inside a layer and order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        return a.order < b.order;
    });
}

std::optional<WorldDrawList::SpritePlace> WorldDrawList::Place(const SpriteRenderer& renderer,
                                                               const Camera& camera) {
    if (!renderer.sprite || !renderer.sprite->texture || renderer.color.a <= 0)
        return std::nullopt;
    const Sprite& sprite = *renderer.sprite;
    const GameObject& object = renderer.Object();
    const Vec2 local = renderer.LocalSize();
    const Vec3 scale = object.LossyScale();
    const float pixelsPerUnit = camera.PixelsPerUnit();
    const float width = local.x * scale.x * pixelsPerUnit;
    const float height = local.y * scale.y * pixelsPerUnit;
    // Written as negated comparisons so that NaN, which compares false with everything, is dropped
    // along with zero.
    if (!(std::fabs(width) > 0) || !(std::fabs(height) > 0))
        return std::nullopt;
    SpritePlace place;
    place.flipX = width < 0;
    place.flipY = height < 0;
    // A mirrored picture has its pivot on the other side. With pivot.x 0.2, a width of 100 and
    // flipX, the fraction becomes 0.8 and left lies 80 pixels before the anchor, so the anchor
    // keeps to the same spot of the picture.
    const float pivotX = place.flipX ? 1 - sprite.pivot.x : sprite.pivot.x;
    const float pivotY = place.flipY ? 1 - sprite.pivot.y : sprite.pivot.y;
    const Vec3 screen = camera.WorldToScreenPoint(object.Position());
    place.anchor = Vec2{screen.x, screen.y};
    place.width = std::fabs(width);
    place.height = std::fabs(height);
    place.left = place.anchor.x - pivotX * place.width;
    place.bottom = place.anchor.y - pivotY * place.height;
    place.rotation = object.Rotation();
    place.sourceX = std::round(sprite.rectX);
    // Turns a rectangle counted from the bottom row into one counted from the top: a texture 64
    // high with rectY 8 and rectHeight 16 gives 64 - 8 - 16 = 40.
    place.sourceY =
        std::round(static_cast<float>(sprite.texture->Height()) - sprite.rectY - sprite.rectHeight);
    place.sourceWidth = std::round(sprite.rectWidth);
    place.sourceHeight = std::round(sprite.rectHeight);
    const bool stretched = renderer.drawSize.x > 0 && renderer.drawSize.y > 0;
    if (stretched && sprite.border > 0 && place.rotation == 0 && !place.flipX && !place.flipY) {
        place.sourceBorder = sprite.border;
        // Texture pixels become world units, then screen pixels: a border of 10 at 100 pixels per
        // unit, scale 2 and 50 screen pixels per unit gives 10 / 100 * 2 * 50 = 10.
        place.border = sprite.border / sprite.pixelsPerUnit * std::fabs(scale.x) * pixelsPerUnit;
    }
    return place;
}

WorldDrawList::ParticlePlace WorldDrawList::Place(const ParticleBurst::Particle& particle,
                                                  const Camera& camera) {
    // A lifetime of zero or less counts as fully aged, which avoids the division and leaves the
    // particle transparent.
    const float life =
        particle.lifetime > 0 ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
    ParticlePlace place;
    // Linear in life: halfway through, the factor is 1 - 0.65 * 0.5 = 0.675 and the alpha below is
    // halved.
    place.side = particle.size * camera.PixelsPerUnit() * (1 - (1 - PARTICLE_END_SIZE) * life);
    place.color = particle.color;
    place.color.a *= 1 - life;
    const Vec3 screen = camera.WorldToScreenPoint(particle.position);
    place.centre = Vec2{screen.x, screen.y};
    place.rotation = particle.rotation;
    return place;
}

const Camera* WorldDrawList::MainCamera() {
    return Camera::Main().Get();
}
