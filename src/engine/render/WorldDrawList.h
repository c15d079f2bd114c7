#pragma once

#include "base/Rgba.h"
#include "base/Vec2.h"
#include "engine/render/ParticleBurst.h"

#include <memory>
#include <optional>
#include <vector>

class Camera;
class Component;
class SpriteRenderer;
class Texture;
class World;

// The world pass in drawing order, so every backend draws the same: every active, enabled
// sprite renderer with a sprite and every particle burst with live particles (a ParticleSystem's,
// or each of a ParticleBursts' in the order emitted), seen through the main camera, ordered by
// sorting layer ("Default" below "Front"), then order, then creation (sprite renderers are
// collected before particle systems, and those before burst lists). Draw the items in the order
// given, each one over the ones before. Places are in logical screen pixels with the origin at the
// bottom-left and y up; a backend scales and flips them for its own surface.
class WorldDrawList {
public:
    struct Item {
        int layer = 0;
        int order = 0;
        const SpriteRenderer* sprite = nullptr;
        // A burst: its live shards, the texture they show (none: plain squares) and the
        // component holding them.
        const std::vector<ParticleBurst::Particle>* particles = nullptr;
        const std::shared_ptr<Texture>* texture = nullptr;
        const Component* source = nullptr;
    };

    // Where a sprite lands: the unrotated picture's rectangle, turned by `rotation` degrees
    // counter-clockwise about `anchor` (the object's position, where the sprite's pivot sits).
    struct SpritePlace {
        Vec2 anchor;
        float left = 0, bottom = 0, width = 0, height = 0;
        float rotation = 0;
        // A negative scale mirrors the picture on that axis.
        bool flipX = false, flipY = false;
        // The sprite's rectangle in texture pixels, counted from the texture's top row.
        float sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
        // Above 0: a stretched sprite drawn in nine pieces, corners kept at this many screen
        // pixels (and sourceBorder texture pixels).
        float border = 0;
        float sourceBorder = 0;
    };

    // A particle as a square: centre, side, rotation (degrees counter-clockwise) and colour,
    // shrunk and faded by its age.
    struct ParticlePlace {
        Vec2 centre;
        float side = 0;
        float rotation = 0;
        Rgba color;
    };

    // Refills `items`; the caller keeps the vector so a steady scene allocates nothing. Empty
    // without a main camera. Drawing runs no game code, so the pointers stay valid until the
    // next frame.
    static void Build(World& world, std::vector<Item>& items);
    // Refills `items` and hands each to `drawSprite(renderer, camera)` or
    // `drawParticles(particles, texture, camera)` in drawing order; nothing without a main camera.
    template <class DrawSprite, class DrawParticles>
    static void Draw(World& world, std::vector<Item>& items, DrawSprite&& drawSprite,
                     DrawParticles&& drawParticles);
    // None for a sprite that has no area on screen or is fully transparent.
    static std::optional<SpritePlace> Place(const SpriteRenderer& renderer, const Camera& camera);
    static ParticlePlace Place(const ParticleBurst::Particle& particle, const Camera& camera);
    // The camera the list is seen through; none without one.
    static const Camera* MainCamera();

    // Particles shrink to this fraction of their size as they reach the end of their life.
    static constexpr float PARTICLE_END_SIZE = 0.35f;
};

template <class DrawSprite, class DrawParticles>
void WorldDrawList::Draw(World& world, std::vector<Item>& items, DrawSprite&& drawSprite,
                         DrawParticles&& drawParticles) {
    Build(world, items);
    const Camera* camera = MainCamera();
    if (!camera)
        return;
    for (const Item& item : items) {
        if (item.sprite)
            drawSprite(*item.sprite, *camera);
        else
            drawParticles(*item.particles, *item.texture, *camera);
    }
}
