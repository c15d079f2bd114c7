#pragma once

#include "base/Vec3.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/ParticleBursts.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

// The particle bursts cleared pieces leave behind, each in its piece's colour: one per board,
// every burst a record of its ParticleBursts rather than an object of its own.
class DiamondBreakEffect : public Component {
public:
    // A burst at `at` in the particle texture of colour index `color`, kept for `lifeSeconds`.
    // No wrap-around: an index outside the texture list throws IndexOutOfRangeException.
    void Burst(Vec3 at, int color, float lifeSeconds);

    size_t TextureCount() const { return _colorParticles.size(); }
    // The bursts whose life has not ended.
    const ParticleBursts& Bursts() const { return *_bursts; }

private:
    friend class BoardTemplates;

    Handle<ParticleBursts> _bursts;
    std::vector<std::shared_ptr<Texture>> _colorParticles;
};
