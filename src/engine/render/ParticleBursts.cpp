#include "engine/render/ParticleBursts.h"

#include "engine/Time.h"

#include <algorithm>

void ParticleBursts::Emit(Vec3 origin, const ParticleBurst::Settings& settings,
                          std::shared_ptr<Texture> texture, float lifeSeconds) {
    Burst& burst = _bursts.emplace_back();
    burst.shards.SeedFrom(origin);
    burst.shards.Play(origin, settings);
    burst.texture = std::move(texture);
    burst.endsAt = Time::TimeAsDouble() + lifeSeconds;
    burst.moved = burst.aged = _firstStep + _steps.size();
    _nextEnd = std::min(_nextEnd, burst.endsAt);
    WakeHook(FrameHook::Update);
}

void ParticleBursts::Clear() {
    _bursts.clear();
    _head = 0;
    _firstStep += _steps.size();
    _steps.clear();
    _stepFrom = 0;
    _nextEnd = NO_END;
}

std::span<const float> ParticleBursts::StepsFrom(size_t from) const {
    return std::span<const float>(_steps).subspan(from - _firstStep);
}

const std::vector<ParticleBurst::Particle>& ParticleBursts::Particles(size_t index) const {
    const Burst& burst = _bursts.at(_head + index);
    if (!burst.shards.Live())
        return burst.shards.Particles();
    const std::vector<ParticleBurst::Particle>& particles =
        burst.shards.Advance(StepsFrom(burst.moved));
    burst.moved = _firstStep + _steps.size();
    return particles;
}

void ParticleBursts::CatchUp() {
    const size_t end = _firstStep + _steps.size();
    for (size_t i = _stepFrom; i < _bursts.size(); ++i) {
        Burst& burst = _bursts[i];
        if (burst.shards.Age(StepsFrom(burst.aged)))
            (void)burst.shards.Advance(StepsFrom(burst.moved));
        burst.aged = burst.moved = end;
    }
    _firstStep = end;
    _steps.clear();
}

void ParticleBursts::Update() {
    if (_stepFrom < _bursts.size()) {
        _steps.push_back(Time::DeltaTime());
        // Bursts age in the order they were made: the oldest whose shards may live is aged, and
        // once its shards are gone the next; the rest wait with their steps recorded.
        const size_t end = _firstStep + _steps.size();
        while (_stepFrom < _bursts.size()) {
            Burst& burst = _bursts[_stepFrom];
            const bool live = burst.shards.Age(StepsFrom(burst.aged));
            burst.aged = end;
            if (live)
                break;
            ++_stepFrom;
        }
        if (_stepFrom == _bursts.size()) {
            _firstStep = end;
            _steps.clear();
        } else if (_steps.size() >= MAX_RECORDED_STEPS) {
            CatchUp();
        }
    }
    // After the walk: bursts whose life has ended leave the list.
    const double now = Time::TimeAsDouble();
    if (now >= _nextEnd)
        DropEnded(now);
    if (_head == _bursts.size())
        SleepHook(FrameHook::Update);
}

void ParticleBursts::DropEnded(double now) {
    // Given the same life, bursts end in the order they were made: the front moves on past
    // them, and the list is compacted once half of it lies before the front.
    while (_head < _bursts.size() && _bursts[_head].endsAt <= now)
        ++_head;
    _stepFrom = std::max(_stepFrom, _head);
    const bool outOfOrder =
        std::any_of(_bursts.begin() + static_cast<std::ptrdiff_t>(_head), _bursts.end(),
                    [now](const Burst& burst) { return burst.endsAt <= now; });
    if (outOfOrder) {
        size_t kept = _head;
        for (size_t i = _head; i < _bursts.size(); ++i) {
            if (_bursts[i].endsAt <= now) {
                if (i < _stepFrom)
                    --_stepFrom;
                continue;
            }
            if (kept != i)
                _bursts[kept] = std::move(_bursts[i]);
            ++kept;
        }
        _bursts.resize(kept);
    }
    _nextEnd = NO_END;
    for (size_t i = _head; i < _bursts.size(); ++i)
        _nextEnd = std::min(_nextEnd, _bursts[i].endsAt);
    if (_head * 2 >= _bursts.size()) {
        _bursts.erase(_bursts.begin(), _bursts.begin() + static_cast<std::ptrdiff_t>(_head));
        _stepFrom -= _head;
        _head = 0;
    }
}
