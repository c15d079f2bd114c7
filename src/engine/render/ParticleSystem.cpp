#include "engine/render/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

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

float ParticleSystem::NextUnit() {
    // xorshift: cheap, local, repeatable.
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    return static_cast<float>(_seed & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleSystem::Awake() {
    const Vec3 position = Object().Position();
    _seed ^= SeedBits(position.x * 7919.0f) * 2654435761u ^ SeedBits(position.y * 104729.0f);
    if (_seed == 0)
        _seed = 1;
    if (playOnAwake)
        Play();
}

void ParticleSystem::Play() {
    ApplyPendingSteps();
    _youngestAge = 0;
    _particles.reserve(_particles.size() + static_cast<size_t>(std::max(burstCount, 0)));
    if (_pendingSteps.capacity() == 0)
        _pendingSteps.reserve(MAX_PENDING_STEPS);
    const Vec3 origin = Object().Position();
    for (int i = 0; i < burstCount; ++i) {
        Particle particle;
        const float angle = NextUnit() * 2.0f * std::numbers::pi_v<float>;
        const float speed = startSpeedMin + (startSpeedMax - startSpeedMin) * NextUnit();
        particle.position = origin;
        particle.velocity = Vec2{std::cos(angle) * speed, std::sin(angle) * speed + 2.0f};
        particle.rotation = NextUnit() * 360.0f;
        particle.angularVelocity = (NextUnit() - 0.5f) * 720.0f;
        particle.size = startSizeMin + (startSizeMax - startSizeMin) * NextUnit();
        particle.lifetime = startLifetimeMin + (startLifetimeMax - startLifetimeMin) * NextUnit();
        particle.color = startColor;
        _longestLifetime = std::max(_longestLifetime, particle.lifetime);
        _particles.push_back(particle);
    }
    if (!_particles.empty())
        WakeHook(FrameHook::Update);
}

void ParticleSystem::Clear() {
    _particles.clear();
    _pendingSteps.clear();
    _longestLifetime = 0;
}

const std::vector<ParticleSystem::Particle>& ParticleSystem::Particles() const {
    ApplyPendingSteps();
    return _particles;
}

void ParticleSystem::Update() {
    if (_particles.empty()) {
        SleepHook(FrameHook::Update);
        return;
    }
    const float dt = Time::DeltaTime();
    _pendingSteps.push_back(dt);
    _youngestAge += dt;
    if (_youngestAge >= _longestLifetime) {
        // Every shard is at least as old as the youngest and none lives longer: all are gone.
        Clear();
        SleepHook(FrameHook::Update);
    } else if (_pendingSteps.size() >= MAX_PENDING_STEPS) {
        ApplyPendingSteps();
    }
}

void ParticleSystem::ApplyPendingSteps() const {
    if (_pendingSteps.empty())
        return;
    // Each shard replays the frames one by one, exactly as a step per frame would have moved
    // it, and is retired in the frame its life ran out.
    std::erase_if(_particles, [&](Particle& particle) {
        for (const float dt : _pendingSteps) {
            particle.age += dt;
            particle.velocity.y -= gravity * dt;
            particle.position.x += particle.velocity.x * dt;
            particle.position.y += particle.velocity.y * dt;
            particle.rotation += particle.angularVelocity * dt;
            if (particle.age >= particle.lifetime)
                return true;
        }
        return false;
    });
    _pendingSteps.clear();
}
