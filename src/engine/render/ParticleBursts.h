#pragma once

#include "base/Vec3.h"
#include "engine/Component.h"
#include "engine/render/ParticleBurst.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class Texture;

// Many bursts of shards in one component, each as a ParticleSystem of its own made at the
// burst's origin would play it, with its own texture: for effects made many times over (a burst
// per cleared piece), which would otherwise each be an object. The frame times are recorded once
// for all bursts, and a burst's shards take them when read. A burst is kept for the life it was
// given and then forgotten; its shards are forgotten as soon as they have all run out, and from
// then on the burst costs nothing a frame. Backends draw each burst in the order emitted.
class ParticleBursts : public Component {
public:
    std::string sortingLayerName = "Front";
    int sortingOrder = 10;

    // A new burst at `origin` whose shards are drawn from `settings` and show `texture`, kept
    // for `lifeSeconds` of game time.
    void Emit(Vec3 origin, const ParticleBurst::Settings& settings,
              std::shared_ptr<Texture> texture, float lifeSeconds);
    // Bursts whose life has not ended, numbered from the oldest.
    size_t Count() const { return _bursts.size() - _head; }
    // The live shards of burst `index`, worked out now.
    const std::vector<ParticleBurst::Particle>& Particles(size_t index) const;
    const std::shared_ptr<Texture>& TextureOf(size_t index) const {
        return _bursts.at(_head + index).texture;
    }
    void Clear();

    // Frame times kept before every burst takes them, so that a burst living very long cannot
    // make the record grow without bound.
    static constexpr size_t MAX_RECORDED_STEPS = 256;

protected:
    // Every frame while some burst lives: records the frame's time and ages the oldest bursts
    // whose shards may live, then forgets the bursts whose life has ended. A frame with no shard
    // left costs one comparison of the game time.
    void Update() override;

private:
    struct Burst {
        ParticleBurst shards;
        std::shared_ptr<Texture> texture;
        // Game time at which the burst is forgotten.
        double endsAt = 0;
        // Recorded steps (counted from the first ever) the shards have moved by, and those
        // their youngest age has been summed over.
        mutable size_t moved = 0;
        size_t aged = 0;
    };

    // The recorded steps from `from` (counted from the first ever) to the latest.
    std::span<const float> StepsFrom(size_t from) const;
    // Every burst takes every recorded step, and the record starts afresh.
    void CatchUp();
    // Forgets the bursts whose life ended by `now`.
    void DropEnded(double now);

    static constexpr double NO_END = 1e300;

    // The bursts from _head on; those before it have ended and wait for the list to be
    // compacted.
    std::vector<Burst> _bursts;
    size_t _head = 0;
    // Frame times since the step numbered _firstStep.
    std::vector<float> _steps;
    size_t _firstStep = 0;
    // Every burst before this one has no shard left (or has ended): the frame's walk starts
    // here.
    size_t _stepFrom = 0;
    // The earliest end of a burst's life.
    double _nextEnd = NO_END;
};
