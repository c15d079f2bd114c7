/*
 * Turns the world's draw list into painter calls, one pass per Draw. WorldDrawList hands items
 * back through two callbacks, one for sprites and one for the particles of a burst. Both paths
 * place the item through the camera, map it to window pixels with the painter's letterbox and
 * raise the counters that Draw reset at the start. With a software painter, particles become flat
 * fills whose colour comes from a per-texture cache kept between frames.
 */
#include "engine/backends/window/WorldDrawer.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/backends/window/SdlPainter.h"
#include "engine/backends/window/TextureCache.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

void WorldDrawer::Draw(World& world, const SdlPainter& painter) {
    _lastDrawCount = 0;
    _lastParticleCount = 0;
    WorldDrawList::Draw(
        world, _items,
        [&](const SpriteRenderer& renderer, const Camera& camera) {
            DrawSprite(renderer, camera, painter);
        },
        [&](const std::vector<ParticleBurst::Particle>& particles,
            const std::shared_ptr<Texture>& texture,
            const Camera& camera) { DrawParticles(particles, texture, camera, painter); });
}

void WorldDrawer::DrawSprite(const SpriteRenderer& renderer, const Camera& camera,
                             const SdlPainter& painter) {
    const auto place = WorldDrawList::Place(renderer, camera);
    // A sprite without a place is left out before the counter is raised, so it doesn't show in
    // LastDrawCount.
    if (!place)
        return;
    const Letterbox& view = painter.View();
    const Letterbox::Rect pixels =
        view.LogicalToPixel(place->left, place->bottom, place->width, place->height);
    const SDL_FRect target{pixels.x, pixels.y, pixels.width, pixels.height};
    const Vec2 anchor = view.LogicalToPixel(place->anchor);
    // The pivot is relative to the target's corner, not the window: an anchor at pixel (150, 90)
    // with a target starting at (100, 50) gives (50, 40).
    const SDL_FPoint centre{anchor.x - pixels.x, anchor.y - pixels.y};
    const SDL_Rect source{static_cast<int>(place->sourceX), static_cast<int>(place->sourceY),
                          static_cast<int>(place->sourceWidth),
                          static_cast<int>(place->sourceHeight)};
    const std::shared_ptr<Texture>& texture = renderer.sprite->texture;
    ++_lastDrawCount;
    // Bordered sprites take the sliced path, which receives no rotation, pivot or flip. Only the
    // on-screen border is multiplied by the view scale; the source border is passed as it is.
    if (place->border > 0) {
        painter.DrawSliced(texture, source, place->sourceBorder, place->border * view.Scale(),
                           target, renderer.color);
        return;
    }
    const int flip =
        (place->flipX ? SDL_FLIP_HORIZONTAL : 0) | (place->flipY ? SDL_FLIP_VERTICAL : 0);
    painter.DrawSprite(texture, source, target, -place->rotation, centre,
                       static_cast<SDL_RendererFlip>(flip), renderer.color);
}

Rgba WorldDrawer::MeanColour(const std::shared_ptr<Texture>& texture) {
    // The texture must not be null. A first lookup creates an entry with an empty owner, which
    // cannot match, so the mean is computed then and again whenever the version changes.
    auto& entry = _meanColours[texture.get()];
    if (entry.owner.lock() != texture || entry.version != texture->Version()) {
        double r = 0, g = 0, b = 0, weight = 0;
        const auto& pixels = texture->Pixels();
        // Colours are weighted by alpha so that invisible pixels don't tint the mean: one opaque
        // red and one fully transparent green pixel give pure red.
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const double a = pixels[i + 3] / 255.0;
            r += pixels[i] / 255.0 * a;
            g += pixels[i + 1] / 255.0 * a;
            b += pixels[i + 2] / 255.0 * a;
            weight += a;
        }
        entry.owner = texture;
        entry.version = texture->Version();
        // A texture with no visible pixel has zero weight; it gets zero alpha here instead of a
        // division by zero.
        entry.colour = weight > 0
                           ? Rgba{static_cast<float>(r / weight), static_cast<float>(g / weight),
                                  static_cast<float>(b / weight), 1}
                           : Rgba{1, 1, 1, 0};
    }
    return entry.colour;
}

void WorldDrawer::DrawParticles(const std::vector<ParticleBurst::Particle>& particles,
                                const std::shared_ptr<Texture>& texture, const Camera& camera,
                                const SdlPainter& painter) {
    SDL_Texture* white = texture ? nullptr : painter.Textures().White();
    const SDL_Rect whole{0, 0, texture ? texture->Width() : 1, texture ? texture->Height() : 1};
    const Letterbox& view = painter.View();
    for (const ParticleBurst::Particle& particle : particles) {
        const WorldDrawList::ParticlePlace place = WorldDrawList::Place(particle, camera);
        const float side = place.side * view.Scale();
        const Rgba colour = place.color;
        const Vec2 at = view.LogicalToPixel(place.centre);
        // Particles are placed by their middle: a centre of (100, 100) with side 8 starts at (96,
        // 96).
        const SDL_FRect target{at.x - side * 0.5f, at.y - side * 0.5f, side, side};
        ++_lastDrawCount;
        ++_lastParticleCount;
        const SDL_FPoint centre{side * 0.5f, side * 0.5f};
        if (painter.Software()) {
            // A burst is hundreds of shards that change size, turn and fade every frame: on the
            // CPU renderer each would be resampled every frame, so they are drawn as flat squares
            // of their texture's mean colour instead.
            const Rgba mean = texture ? MeanColour(texture) : Rgba{1, 1, 1, 1};
            // The tint multiplies the mean per channel, so a mean red of 0.5 under a tint of 0.8
            // gives 0.4. Without a texture the mean is opaque white and the tint passes unchanged.
            painter.Fill(target, Rgba{mean.r * colour.r, mean.g * colour.g, mean.b * colour.b,
                                      mean.a * colour.a});
        } else if (texture)
            painter.DrawSprite(texture, whole, target, -place.rotation, centre, SDL_FLIP_NONE,
                               colour);
        else
            painter.Draw(white, nullptr, target, -place.rotation, centre, SDL_FLIP_NONE, colour);
    }
}
