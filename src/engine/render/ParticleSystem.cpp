/*
 * Drives one ParticleBurst from the component's hooks: Play wakes the per-frame Update, which
 * feeds each frame's time to the burst until Step returns false and then puts its own hook to
 * sleep.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

void ParticleSystem::Awake() {
    _shards.SeedFrom(Object().Position());
    if (playOnAwake)
        Play();
}

void ParticleSystem::Play() {
    const ParticleBurst::Settings settings{burstCount,       startSpeedMin, startSpeedMax,
                                           startSizeMin,     startSizeMax,  startLifetimeMin,
                                           startLifetimeMax, gravity,       startColor};
    if (_shards.Play(Object().Position(), settings))
        WakeHook(FrameHook::Update);
}

void ParticleSystem::Update() {
    if (!_shards.Step(Time::DeltaTime()))
        SleepHook(FrameHook::Update);
}
