/*
 * Keeps the haptics switch in the store and passes vibration requests on only while it is on.
 */
#include "game/storage/Haptics.h"

#include "engine/platform/Application.h"
#include "game/storage/PrefManager.h"

bool Haptics::IsHapticsEnable() {
    return PrefManager::GetBool(IS_HAPTICS_ENABLE_KEY, true);
}

void Haptics::SetIsHapticsEnable(bool value) {
    if (value == IsHapticsEnable())
        return;
    // Written before the event, so subscribers that read the switch see the new value.
    PrefManager::SetBool(IS_HAPTICS_ENABLE_KEY, value);
    HapticsStateChanged.Raise(value);
}

void Haptics::Pulse(int milliseconds) {
    if (IsHapticsEnable())
        Application::Vibrate(milliseconds);
}
