#include "engine/render/ParticleBursts.h"

#include "engine/Time.h"

#include <algorithm>

void ParticleBursts::Emit(Vec3 origin, const ParticleBurst::Settings& settings,
                          std::shared_ptr<Texture> texture, float lifeSeconds) {
    Burst& burst = _bursts.emplace_back();
    burst.shards.SeedFrom(origin);
    if (burst.shards.Play(origin, settings))
        ++_live;
    burst.texture = std::move(texture);
    burst.endsAt = Time::TimeAsDouble() + lifeSeconds;
    _nextEnd = std::min(_nextEnd, burst.endsAt);
    WakeHook(FrameHook::Update);
}

void ParticleBursts::Clear() {
    _bursts.clear();
    _stepFrom = 0;
    _live = 0;
    _nextEnd = NO_END;
}

void ParticleBursts::Update() {
    if (_live > 0) {
        const float dt = Time::DeltaTime();
        size_t live = 0;
        bool spentSoFar = true;
        for (size_t i = _stepFrom; i < _bursts.size(); ++i) {
            ParticleBurst& shards = _bursts[i].shards;
            if (shards.Live() && shards.Step(dt))
                ++live;
            else if (spentSoFar)
                _stepFrom = i + 1;
            spentSoFar = spentSoFar && live == 0;
        }
        _live = live;
    }
    // After the walk: bursts whose life has ended leave the list.
    const double now = Time::TimeAsDouble();
    if (now < _nextEnd)
        return;
    std::erase_if(_bursts, [now](const Burst& burst) { return burst.endsAt <= now; });
    _stepFrom = 0;
    _nextEnd = NO_END;
    for (const Burst& burst : _bursts)
        _nextEnd = std::min(_nextEnd, burst.endsAt);
    if (_bursts.empty())
        SleepHook(FrameHook::Update);
}
