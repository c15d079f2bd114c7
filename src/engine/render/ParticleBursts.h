#pragma once

#include "base/Vec3.h"
#include "engine/Component.h"
#include "engine/render/ParticleBurst.h"

#include <memory>
#include <string>
#include <vector>

class Texture;

// Many bursts of shards in one component, each as a ParticleSystem of its own made at the
// burst's origin would play it, with its own texture: for effects made many times over (a burst
// per cleared piece), which would otherwise each be an object. A burst is kept for the life it
// was given and then forgotten; its shards are forgotten as soon as they have all run out, and
// from then on the burst costs nothing a frame. Backends draw each burst in the order emitted.
class ParticleBursts : public Component {
public:
    struct Burst {
        ParticleBurst shards;
        std::shared_ptr<Texture> texture;
        // Game time at which the burst is forgotten.
        double endsAt = 0;
    };

    std::string sortingLayerName = "Front";
    int sortingOrder = 10;

    // A new burst at `origin` whose shards are drawn from `settings` and show `texture`, kept
    // for `lifeSeconds` of game time.
    void Emit(Vec3 origin, const ParticleBurst::Settings& settings,
              std::shared_ptr<Texture> texture, float lifeSeconds);
    // The bursts whose life has not ended, oldest first.
    const std::vector<Burst>& Bursts() const { return _bursts; }
    void Clear();

protected:
    // Every frame while some burst lives: records the frame's time with every burst whose shards
    // may live, then forgets the bursts whose life has ended. A frame with no shard left costs
    // one comparison of the game time.
    void Update() override;

private:
    static constexpr double NO_END = 1e300;

    std::vector<Burst> _bursts;
    // Every burst before this one has no shard left: the frame's walk starts here.
    size_t _stepFrom = 0;
    // Bursts whose shards may live.
    size_t _live = 0;
    // The earliest end of a burst's life.
    double _nextEnd = NO_END;
};
