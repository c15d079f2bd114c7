/*
 * Binds the shared switch button to Haptics, which supplies the state, takes the writes and raises
 * the change event.
 */
#include "game/storage/HapticsButton.h"

#include "game/storage/Haptics.h"

bool HapticsButton::IsOn() const {
    return Haptics::IsHapticsEnable();
}

void HapticsButton::SetOn(bool value) {
    Haptics::SetIsHapticsEnable(value);
}

Event<bool>& HapticsButton::StateChanged() const {
    return Haptics::HapticsStateChanged;
}
