#pragma once

#include "base/Rgba.h"
#include "base/Vec3.h"
#include "engine/Component.h"
#include "engine/render/ParticleBurst.h"

#include <memory>
#include <string>
#include <vector>

class Texture;

// A burst of shards at the object's place that fly out, fall under gravity, shrink and fade;
// backends draw `Particles()` with the material texture. The shards are a ParticleBurst's: worked
// out only when read. Once every shard has surely run out of life the system forgets them and
// leaves the per-frame walk until the next burst.
class ParticleSystem : public Component {
public:
    using Particle = ParticleBurst::Particle;

    int burstCount = ParticleBurst::Settings{}.count;
    float startLifetimeMin = ParticleBurst::Settings{}.lifetimeMin;
    float startLifetimeMax = ParticleBurst::Settings{}.lifetimeMax;
    float startSpeedMin = ParticleBurst::Settings{}.speedMin;
    float startSpeedMax = ParticleBurst::Settings{}.speedMax;
    float startSizeMin = ParticleBurst::Settings{}.sizeMin;
    float startSizeMax = ParticleBurst::Settings{}.sizeMax;
    float gravity = ParticleBurst::Settings{}.gravity;
    Rgba startColor = ParticleBurst::Settings{}.color;
    bool playOnAwake = true;
    std::string sortingLayerName = "Front";
    int sortingOrder = 10;

    // The material's main texture: what every particle shows.
    std::shared_ptr<Texture> mainTexture;

    void Play();
    void Clear() { _shards.Clear(); }
    bool IsEmitting() const { return !Particles().empty(); }
    const std::vector<Particle>& Particles() const { return _shards.Particles(); }

    static constexpr size_t MAX_PENDING_STEPS = ParticleBurst::MAX_PENDING_STEPS;

protected:
    // When created: starts the burst if playOnAwake.
    void Awake() override;
    // Every frame while shards may live: records the frame's time (the step that moves, ages
    // and retires them).
    void Update() override;

private:
    ParticleBurst _shards;
};
