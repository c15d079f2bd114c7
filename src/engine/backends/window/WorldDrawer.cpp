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

namespace {
// Particles shrink to this fraction of their size as they reach the end of their life.
constexpr float PARTICLE_END_SIZE = 0.35f;

Vec2 ToPixel(const Camera& camera, const SdlPainter& painter, Vec3 world) {
    const Vec3 screen = camera.WorldToScreenPoint(world);
    return painter.View().LogicalToPixel(Vec2{screen.x, screen.y});
}
} // namespace

void WorldDrawer::Draw(World& world, const SdlPainter& painter) {
    _lastDrawCount = 0;
    _lastParticleCount = 0;
    Handle<Camera> camera = Camera::Main();
    if (!camera)
        return;
    _items.clear();
    // Both lists come in creation order, which the stable sort keeps inside a layer and order.
    size_t sequence = 0;
    for (SpriteRenderer* renderer : world.ComponentsOfType<SpriteRenderer>())
        if (renderer->sprite)
            _items.push_back({SpriteRenderer::SortingLayerRank(renderer->sortingLayerName),
                              renderer->sortingOrder, sequence++, renderer, nullptr});
    for (ParticleSystem* system : world.ComponentsOfType<ParticleSystem>())
        if (!system->Particles().empty())
            _items.push_back({SpriteRenderer::SortingLayerRank(system->sortingLayerName),
                              system->sortingOrder, sequence++, nullptr, system});
    std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        return a.order < b.order;
    });
    // Drawing runs no game code, so the collected pointers stay valid for the whole walk.
    for (const Item& item : _items) {
        if (item.sprite)
            DrawSprite(*item.sprite, *camera, painter);
        else
            DrawParticles(*item.particles, *camera, painter);
    }
}

void WorldDrawer::DrawSprite(const SpriteRenderer& renderer, const Camera& camera,
                             const SdlPainter& painter) {
    const Sprite& sprite = *renderer.sprite;
    if (!sprite.texture || renderer.color.a <= 0)
        return;
    const GameObject& object = renderer.Object();
    const Vec2 local = renderer.LocalSize();
    const Vec3 scale = object.LossyScale();
    const float pixelsPerUnit = camera.PixelsPerUnit() * painter.View().Scale();
    const float width = local.x * scale.x * pixelsPerUnit;
    const float height = local.y * scale.y * pixelsPerUnit;
    const bool flipX = width < 0;
    const bool flipY = height < 0;
    const float pivotX = flipX ? 1 - sprite.pivot.x : sprite.pivot.x;
    const float pivotY = flipY ? 1 - sprite.pivot.y : sprite.pivot.y;
    const Vec2 anchor = ToPixel(camera, painter, object.Position());
    const SDL_FPoint centre{pivotX * std::fabs(width), (1 - pivotY) * std::fabs(height)};
    const SDL_FRect target{anchor.x - centre.x, anchor.y - centre.y, std::fabs(width),
                           std::fabs(height)};
    const int textureHeight = sprite.texture->Height();
    const SDL_Rect source{
        static_cast<int>(std::lround(sprite.rectX)),
        static_cast<int>(std::lround(textureHeight - sprite.rectY - sprite.rectHeight)),
        static_cast<int>(std::lround(sprite.rectWidth)),
        static_cast<int>(std::lround(sprite.rectHeight))};
    const float rotation = object.Rotation();
    ++_lastDrawCount;
    const bool stretched = renderer.drawSize.x > 0 && renderer.drawSize.y > 0;
    if (stretched && sprite.border > 0 && rotation == 0 && !flipX && !flipY) {
        const float border =
            sprite.border / sprite.pixelsPerUnit * std::fabs(scale.x) * pixelsPerUnit;
        painter.DrawSliced(sprite.texture, source, sprite.border, border, target, renderer.color);
        return;
    }
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    painter.DrawSprite(sprite.texture, source, target, -rotation, centre,
                       static_cast<SDL_RendererFlip>(flip), renderer.color);
}

Rgba WorldDrawer::MeanColour(const std::shared_ptr<Texture>& texture) {
    auto& entry = _meanColours[texture.get()];
    if (entry.owner.lock() != texture || entry.version != texture->Version()) {
        double r = 0, g = 0, b = 0, weight = 0;
        const auto& pixels = texture->Pixels();
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const double a = pixels[i + 3] / 255.0;
            r += pixels[i] / 255.0 * a;
            g += pixels[i + 1] / 255.0 * a;
            b += pixels[i + 2] / 255.0 * a;
            weight += a;
        }
        entry.owner = texture;
        entry.version = texture->Version();
        entry.colour = weight > 0
                           ? Rgba{static_cast<float>(r / weight), static_cast<float>(g / weight),
                                  static_cast<float>(b / weight), 1}
                           : Rgba{1, 1, 1, 0};
    }
    return entry.colour;
}

void WorldDrawer::DrawParticles(const ParticleSystem& system, const Camera& camera,
                                const SdlPainter& painter) {
    const std::shared_ptr<Texture>& texture = system.mainTexture;
    SDL_Texture* white = texture ? nullptr : painter.Textures().White();
    const SDL_Rect whole{0, 0, texture ? texture->Width() : 1, texture ? texture->Height() : 1};
    const float pixelsPerUnit = camera.PixelsPerUnit() * painter.View().Scale();
    for (const ParticleSystem::Particle& particle : system.Particles()) {
        const float life =
            particle.lifetime > 0 ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
        const float side = particle.size * pixelsPerUnit * (1 - (1 - PARTICLE_END_SIZE) * life);
        Rgba colour = particle.color;
        colour.a *= 1 - life;
        const Vec2 at = ToPixel(camera, painter, particle.position);
        const SDL_FRect target{at.x - side * 0.5f, at.y - side * 0.5f, side, side};
        ++_lastDrawCount;
        ++_lastParticleCount;
        const SDL_FPoint centre{side * 0.5f, side * 0.5f};
        if (painter.Software()) {
            // A burst is hundreds of shards that change size, turn and fade every frame: on the
            // CPU renderer each would be resampled every frame, so they are drawn as flat squares
            // of their texture's mean colour instead.
            const Rgba mean = texture ? MeanColour(texture) : Rgba{1, 1, 1, 1};
            painter.Fill(target, Rgba{mean.r * colour.r, mean.g * colour.g, mean.b * colour.b,
                                      mean.a * colour.a});
        } else if (texture)
            painter.DrawSprite(texture, whole, target, -particle.rotation, centre, SDL_FLIP_NONE,
                               colour);
        else
            painter.Draw(white, nullptr, target, -particle.rotation, centre, SDL_FLIP_NONE, colour);
    }
}
