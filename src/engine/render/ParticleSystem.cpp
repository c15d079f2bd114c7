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
        _particles.push_back(particle);
    }
}

void ParticleSystem::Update() {
    if (_particles.empty())
        return;
    const float dt = Time::DeltaTime();
    for (auto& particle : _particles) {
        particle.age += dt;
        particle.velocity.y -= gravity * dt;
        particle.position.x += particle.velocity.x * dt;
        particle.position.y += particle.velocity.y * dt;
        particle.rotation += particle.angularVelocity * dt;
    }
    std::erase_if(_particles,
                  [](const Particle& particle) { return particle.age >= particle.lifetime; });
}
