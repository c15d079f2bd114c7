/*
 * Draws the world's sprites and particle bursts on the canvas. Draw gives WorldDrawList one
 * callback for sprites and one for bursts; both get their geometry from WorldDrawList::Place,
 * convert it to canvas pixels with the painter's letterbox and pass it to the painter's drawing
 * primitives. The letterbox is read as it stands, so the painter's UpdateView has to have run for
 * the frame first.
 */
#include "engine/backends/web/CanvasWorldDrawer.h"

#include "engine/backends/web/CanvasPainter.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <numbers>

namespace {
constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;
} // namespace

void CanvasWorldDrawer::Draw(World& world, CanvasPainter& painter) {
    WorldDrawList::Draw(
        world, _items,
        [&](const SpriteRenderer& renderer, const Camera& camera) {
            DrawSprite(renderer, camera, painter);
        },
        [&](const std::vector<ParticleBurst::Particle>& particles,
            const std::shared_ptr<Texture>& texture,
            const Camera& camera) { DrawParticles(particles, texture, camera, painter); });
}

void CanvasWorldDrawer::DrawSprite(const SpriteRenderer& renderer, const Camera& camera,
                                   CanvasPainter& painter) {
    // The sprite's texture is looked up, and uploaded if new or changed, only once Place has
    // returned a value; an id of 0 means there is no picture to draw.
    const auto place = WorldDrawList::Place(renderer, camera);
    const int id = place ? painter.TextureId(renderer.sprite->texture) : 0;
    if (!place || id == 0)
        return;
    const Letterbox& view = painter.View();
    const CanvasPainter::Rect source{place->sourceX, place->sourceY, place->sourceWidth,
                                     place->sourceHeight};
    const CanvasPainter::Rect target =
        view.LogicalToPixel(place->left, place->bottom, place->width, place->height);
    // The target border is scaled to canvas pixels, so a border of 8 at scale 2 becomes 16, while
    // the source border stays in texture pixels.
    if (place->border > 0) {
        painter.DrawSliced(id, source, place->sourceBorder, target, place->border * view.Scale(),
                           renderer.color);
        return;
    }
    // The flags are separate bits, so a sprite mirrored both ways gets 1 | 2 = 3.
    const int flip = (place->flipX ? CanvasPainter::FLIP_ACROSS : 0) |
                     (place->flipY ? CanvasPainter::FLIP_UPSIDE_DOWN : 0);
    // The painter turns clockwise, hence the minus sign: a rotation of 90 degrees is passed as
    // about -1.57 radians.
    painter.DrawImage(id, source, target, renderer.color, -place->rotation * DEGREES_TO_RADIANS,
                      view.LogicalToPixel(place->anchor), static_cast<CanvasPainter::Flip>(flip));
}

void CanvasWorldDrawer::DrawParticles(const std::vector<ParticleBurst::Particle>& particles,
                                      const std::shared_ptr<Texture>& texture, const Camera& camera,
                                      CanvasPainter& painter) {
    const Letterbox& view = painter.View();
    // One lookup serves the whole burst. Unlike for a sprite, an id of 0 doesn't end the drawing.
    const int id = painter.TextureId(texture);
    for (const ParticleBurst::Particle& particle : particles) {
        const WorldDrawList::ParticlePlace place = WorldDrawList::Place(particle, camera);
        if (place.color.a <= 0 || place.side <= 0)
            continue;
        const Vec2 centre = view.LogicalToPixel(place.centre);
        const float side = place.side * view.Scale();
        // The rectangle starts at its corner, so half the side is taken off: centre 100 and side
        // 20 give a left edge of 90.
        const CanvasPainter::Rect target{centre.x - side * 0.5f, centre.y - side * 0.5f, side,
                                         side};
        // Without a texture the particle is a plain unrotated square. Leaving here also keeps the
        // code below from dereferencing a null texture.
        if (id == 0) {
            painter.Fill(target, place.color);
            continue;
        }
        painter.DrawImage(id,
                          CanvasPainter::Rect{0, 0, static_cast<float>(texture->Width()),
                                              static_cast<float>(texture->Height())},
                          target, place.color, -place.rotation * DEGREES_TO_RADIANS, centre);
    }
}
