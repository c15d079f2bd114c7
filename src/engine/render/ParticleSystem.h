#pragma once

#include "base/Rgba.h"
#include "base/Vec2.h"
#include "base/Vec3.h"
#include "engine/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Texture;

// A burst of shards that fly out, fall under gravity, shrink and fade, with its own generator
// (so bursts never disturb the game's random draws); backends draw `Particles()` with the
// material texture. The shards move in steps of the frame time, but a step is only worked out
// when someone reads them: each frame records its time, and a read replays the recorded steps,
// so what a reader sees is the same whether it reads every frame or once. A burst's shards are
// drawn at the first read too, so a burst nobody looks at (headless) costs no shard. Once every
// shard has surely run out of life the system forgets them and leaves the per-frame walk until
// the next burst.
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
    void Clear();
    bool IsEmitting() const { return !Particles().empty(); }
    const std::vector<Particle>& Particles() const;

    // Frames recorded before they are worked out even if nobody reads.
    static constexpr size_t MAX_PENDING_STEPS = 64;

protected:
    // When created: starts the burst if playOnAwake.
    void Awake() override;
    // Every frame while shards may live: records the frame's time (the step that moves, ages
    // and retires them).
    void Update() override;

private:
    // What Play saw: the origin and the fields a burst's shards are drawn from.
    struct Burst {
        Vec3 origin;
        int count = 0;
        float speedMin = 0;
        float speedMax = 0;
        float sizeMin = 0;
        float sizeMax = 0;
        float lifetimeMin = 0;
        float lifetimeMax = 0;
        Rgba color;
    };

    float NextUnit() const;
    void Spawn(const Burst& burst) const;
    void ApplyPendingSteps() const;

    // The latest burst while nobody has read its shards; at most one, since Play first works out
    // what came before.
    mutable std::optional<Burst> _unspawned;
    mutable std::vector<Particle> _particles;
    mutable std::vector<float> _pendingSteps;
    // The age of the latest burst's shards, summed as theirs is: no shard is younger.
    float _youngestAge = 0;
    float _longestLifetime = 0;
    mutable uint32_t _seed = 0x9E3779B9u;
};
