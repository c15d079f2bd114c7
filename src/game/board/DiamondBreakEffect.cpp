/*
 * Turns a colour index into a burst: the index is checked, default particle settings are scaled
 * for motion, and the shared ParticleBursts emits with that colour's texture.
 */
#include "game/board/DiamondBreakEffect.h"

#include "engine/Exceptions.h"
#include "game/storage/DisplaySettings.h"

#include <string>

void DiamondBreakEffect::Burst(Vec3 at, int color, float lifeSeconds) {
    // With five textures 0 to 4 pass and 5 throws; an empty list rejects every index.
    if (color < 0 || color >= static_cast<int>(_colorParticles.size()))
        throw IndexOutOfRangeException("Break effect colour index " + std::to_string(color) +
                                       " has no texture (" +
                                       std::to_string(_colorParticles.size()) + " textures)");
    // With less motion the shards fly slower and fade sooner.
    const float motion = DisplaySettings::MotionScale();
    // Fresh defaults per call, so the scaling never accumulates across bursts.
    ParticleBurst::Settings settings;
    settings.speedMin *= motion;
    settings.speedMax *= motion;
    settings.lifetimeMin *= motion;
    settings.lifetimeMax *= motion;
    // `lifeSeconds` goes through unscaled; motion shortens only the particle lifetimes.
    _bursts->Emit(at, settings, _colorParticles[static_cast<size_t>(color)], lifeSeconds);
}
