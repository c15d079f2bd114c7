/*
 * Swaps the particle system's main texture for the one at a colour index; a bad index throws
 * before the texture in use is touched.
 */
#include "game/board/DiamondBreakEffect.h"

#include "engine/Exceptions.h"

#include <string>

void DiamondBreakEffect::SetColor(int value) {
    if (value < 0 || value >= static_cast<int>(_colorParticles.size()))
        throw IndexOutOfRangeException("Break effect colour index " + std::to_string(value) +
                                       " has no texture (" +
                                       std::to_string(_colorParticles.size()) + " textures)");
    _particle->mainTexture = _colorParticles[static_cast<size_t>(value)];
}
