#pragma once

#include "base/Rgba.h"
#include "base/Vec2.h"
#include "base/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The shards of one emitter, with its own generator (so shards never disturb the game's random
// draws). Shards move in steps of the frame time, but a step is only worked out when someone
// reads them: each frame records its time, and a read replays the recorded steps, so what a
// reader sees is the same whether it reads every frame or once. A burst's shards are drawn at
// the first read too, so a burst nobody looks at (headless) costs no shard.
class ParticleBurst {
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

    // What a burst's shards are drawn from.
    struct Settings {
        int count = 14;
        float speedMin = 2.0f;
        float speedMax = 5.5f;
        float sizeMin = 0.12f;
        float sizeMax = 0.3f;
        float lifetimeMin = 0.45f;
        float lifetimeMax = 0.8f;
        float gravity = 14.0f;
        Rgba color{1, 1, 1, 1};
    };

    // Mixes the emitter's place into its generator, so emitters at different places scatter
    // differently; once, before the first burst.
    void SeedFrom(Vec3 position);
    // Adds a burst at `origin` to the shards still flying; false when it has no shard.
    bool Play(Vec3 origin, const Settings& settings);
    // Once a frame while Live(): records the frame's time. Forgets every shard once all have
    // surely run out of life, and then answers false.
    bool Step(float dt);
    void Clear();
    bool Live() const { return _unspawned || !_particles.empty(); }
    const std::vector<Particle>& Particles() const;

    // For a holder that records the frame times of many bursts once: `steps` are the frames
    // since those last handed to Age (or since the burst). Forgets every shard once all have
    // surely run out of life, and then answers false.
    bool Age(std::span<const float> steps);
    // The shards after `steps`, the frames since those last handed to Advance (or since the
    // burst), worked out now.
    const std::vector<Particle>& Advance(std::span<const float> steps) const;

    // Frames recorded before they are worked out even if nobody reads.
    static constexpr size_t MAX_PENDING_STEPS = 64;

private:
    struct Pending {
        Vec3 origin;
        Settings settings;
    };

    float NextUnit() const;
    void Spawn(const Pending& burst) const;
    void ApplySteps(std::span<const float> steps) const;

    // The latest burst while nobody has read its shards; at most one, since Play first works out
    // what came before.
    mutable std::optional<Pending> _unspawned;
    mutable std::vector<Particle> _particles;
    mutable std::vector<float> _pendingSteps;
    float _gravity = Settings{}.gravity;
    // The age of the latest burst's shards, summed as theirs is: no shard is younger.
    float _youngestAge = 0;
    float _longestLifetime = 0;
    mutable uint32_t _seed = 0x9E3779B9u;
};
