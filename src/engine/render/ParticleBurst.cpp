#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
uint32_t SeedBits(float value) {
    // Positions left of or below the origin are negative, and a float outside uint32_t's range
    // has no defined conversion to it: go through a clamped signed integer, which wraps.
    if (!std::isfinite(value))
        return 0;
    constexpr float LIMIT = 2.0e9f;
    return static_cast<uint32_t>(static_cast<int64_t>(std::clamp(value, -LIMIT, LIMIT)));
}
} // namespace

void ParticleBurst::SeedFrom(Vec3 position) {
    _seed ^= SeedBits(position.x * 7919.0f) * 2654435761u ^ SeedBits(position.y * 104729.0f);
    if (_seed == 0)
        _seed = 1;
}

float ParticleBurst::NextUnit() const {
    // xorshift: cheap, local, repeatable.
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    return static_cast<float>(_seed & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

bool ParticleBurst::Play(Vec3 origin, const Settings& settings) {
    (void)Particles();
    _youngestAge = 0;
    _gravity = settings.gravity;
    // The longest life a shard of this burst can draw: the emitter stays live until then, and a
    // read retires each shard in the frame its own life ran out.
    _longestLifetime = std::max({_longestLifetime, settings.lifetimeMin, settings.lifetimeMax});
    if (settings.count <= 0)
        return false;
    _unspawned = Pending{origin, settings};
    return true;
}

void ParticleBurst::Spawn(const Pending& burst) const {
    const Settings& s = burst.settings;
    _particles.reserve(_particles.size() + static_cast<size_t>(s.count));
    for (int i = 0; i < s.count; ++i) {
        Particle particle;
        const float angle = NextUnit() * 2.0f * std::numbers::pi_v<float>;
        const float speed = s.speedMin + (s.speedMax - s.speedMin) * NextUnit();
        particle.position = burst.origin;
        particle.velocity = Vec2{std::cos(angle) * speed, std::sin(angle) * speed + 2.0f};
        particle.rotation = NextUnit() * 360.0f;
        particle.angularVelocity = (NextUnit() - 0.5f) * 720.0f;
        particle.size = s.sizeMin + (s.sizeMax - s.sizeMin) * NextUnit();
        particle.lifetime = s.lifetimeMin + (s.lifetimeMax - s.lifetimeMin) * NextUnit();
        particle.color = s.color;
        _particles.push_back(particle);
    }
}

void ParticleBurst::Clear() {
    _unspawned.reset();
    _particles.clear();
    _pendingSteps.clear();
    _longestLifetime = 0;
}

const std::vector<ParticleBurst::Particle>& ParticleBurst::Particles() const {
    ApplySteps(_pendingSteps);
    _pendingSteps.clear();
    return _particles;
}

const std::vector<ParticleBurst::Particle>&
ParticleBurst::Advance(std::span<const float> steps) const {
    ApplySteps(steps);
    return _particles;
}

bool ParticleBurst::Step(float dt) {
    if (!Live())
        return false;
    if (_pendingSteps.capacity() == 0)
        _pendingSteps.reserve(MAX_PENDING_STEPS);
    _pendingSteps.push_back(dt);
    if (!Age({&dt, 1}))
        return false;
    if (_pendingSteps.size() >= MAX_PENDING_STEPS)
        (void)Particles();
    return true;
}

bool ParticleBurst::Age(std::span<const float> steps) {
    if (!Live())
        return false;
    for (const float dt : steps) {
        _youngestAge += dt;
        if (_youngestAge >= _longestLifetime) {
            // Every shard is at least as old as the youngest and none lives longer: all are
            // gone.
            Clear();
            return false;
        }
    }
    return true;
}

void ParticleBurst::ApplySteps(std::span<const float> steps) const {
    // The burst's shards are drawn from the generator only now, in the order a burst made at
    // once would have drawn them, and then take every step since the burst.
    if (_unspawned) {
        Spawn(*_unspawned);
        _unspawned.reset();
    }
    if (steps.empty())
        return;
    // Each shard replays the frames one by one, exactly as a step per frame would have moved
    // it, and is retired in the frame its life ran out.
    std::erase_if(_particles, [&](Particle& particle) {
        for (const float dt : steps) {
            particle.age += dt;
            particle.velocity.y -= _gravity * dt;
            particle.position.x += particle.velocity.x * dt;
            particle.position.y += particle.velocity.y * dt;
            particle.rotation += particle.angularVelocity * dt;
            if (particle.age >= particle.lifetime)
                return true;
        }
        return false;
    });
}
