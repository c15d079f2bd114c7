#pragma once

#include "base/Rgba.h"
#include "base/Vec2.h"
#include "base/Vec3.h"
#include "engine/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Texture;

// A burst of shards that fly out, fall under gravity, shrink and fade. It simulates itself
// every frame with its own generator (so bursts never disturb the game's random draws);
// backends draw `Particles()` with the material texture.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position;
        Vec2 velocity;
        float rotation = 0;
        float angularVelocity = 0;
        float size = 0.2f;
        float age = 0;
        float lifetime = 1;
        Rgba color{1, 1, 1, 1};
    };

    int burstCount = 14;
    float startLifetimeMin = 0.45f;
    float startLifetimeMax = 0.8f;
    float startSpeedMin = 2.0f;
    float startSpeedMax = 5.5f;
    float startSizeMin = 0.12f;
    float startSizeMax = 0.3f;
    float gravity = 14.0f;
    Rgba startColor{1, 1, 1, 1};
    bool playOnAwake = true;
    std::string sortingLayerName = "Front";
    int sortingOrder = 10;

    // The material's main texture: what every particle shows.
    std::shared_ptr<Texture> mainTexture;

    void Play();
    void Clear() { _particles.clear(); }
    bool IsEmitting() const { return !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }

protected:
    // When created: starts the burst if playOnAwake.
    void Awake() override;
    // Every frame: moves, ages and retires the particles.
    void Update() override;

private:
    float NextUnit();

    std::vector<Particle> _particles;
    uint32_t _seed = 0x9E3779B9u;
};
