#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

// The particle burst left behind by a cleared piece, in the piece's colour.
class DiamondBreakEffect : public Component {
public:
    // Write-only: the particle texture of colour index `value`. No wrap-around: an index
    // outside the texture list throws IndexOutOfRangeException.
    void SetColor(int value);

    size_t TextureCount() const { return _colorParticles.size(); }

private:
    friend class BoardTemplates;

    Handle<ParticleSystem> _particle;
    std::vector<std::shared_ptr<Texture>> _colorParticles;
};
