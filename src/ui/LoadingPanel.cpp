/*
 * Passes the playback speed to the animator; without one, setting it has no effect.
 */
#include "ui/LoadingPanel.h"

#include "engine/ui/Animator.h"

float LoadingPanel::Speed() const { return anim ? anim->Speed() : 1.0f; }

void LoadingPanel::SetSpeed(float value) {
    if (anim)
        anim->SetSpeed(value);
}
