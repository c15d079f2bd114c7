#pragma once

#include "base/Rgba.h"
#include "engine/render/WorldDrawList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class Camera;
class SdlPainter;
class SpriteRenderer;
class Texture;
class World;

// The world pass: the world draw list (sprites and particle bursts through the main camera, in
// drawing order) onto the window.
class WorldDrawer {
public:
    // Runs inside Present, before the UI pass.
    void Draw(World& world, const SdlPainter& painter);
    // What the last Draw drew: pictures and particles.
    size_t LastDrawCount() const { return _lastDrawCount; }
    // Of those, particles.
    size_t LastParticleCount() const { return _lastParticleCount; }

private:
    void DrawSprite(const SpriteRenderer& renderer, const Camera& camera,
                    const SdlPainter& painter);
    Rgba MeanColour(const std::shared_ptr<Texture>& texture);
    void DrawParticles(const std::vector<ParticleBurst::Particle>& particles,
                       const std::shared_ptr<Texture>& texture, const Camera& camera,
                       const SdlPainter& painter);

    // Kept between frames so a steady scene allocates nothing.
    std::vector<WorldDrawList::Item> _items;
    // Mean colour of each particle texture, for the software renderer's flat shards.
    struct MeanColourEntry {
        // A freed texture's address may come back for another one: the weak owner tells.
        std::weak_ptr<Texture> owner;
        uint64_t version = 0;
        Rgba colour;
    };
    std::unordered_map<const Texture*, MeanColourEntry> _meanColours;
    size_t _lastDrawCount = 0;
    size_t _lastParticleCount = 0;
};
