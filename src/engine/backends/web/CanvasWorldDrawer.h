#pragma once

#include "engine/render/WorldDrawList.h"

#include <memory>
#include <vector>

class CanvasPainter;
class World;

// The world pass on the canvas: the world draw list (sprites and particle bursts through the
// main camera, in drawing order).
class CanvasWorldDrawer {
public:
    // Runs inside Present, before the UI pass.
    void Draw(World& world, CanvasPainter& painter);

private:
    void DrawSprite(const SpriteRenderer& renderer, const Camera& camera, CanvasPainter& painter);
    void DrawParticles(const std::vector<ParticleBurst::Particle>& particles,
                       const std::shared_ptr<Texture>& texture, const Camera& camera,
                       CanvasPainter& painter);

    // Kept between frames so a steady scene allocates nothing.
    std::vector<WorldDrawList::Item> _items;
};
