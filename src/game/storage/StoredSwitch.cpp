/*
 * Describes four stored settings as pointers to static functions and a static event, so a returned
 * value can be copied and kept without tying it to an instance.
 */
#include "game/storage/StoredSwitch.h"

#include "game/storage/AudioManager.h"
#include "game/storage/DisplaySettings.h"
#include "game/storage/Haptics.h"

StoredSwitch StoredSwitch::Sound() {
    return {&AudioManager::IsSoundEnable, &AudioManager::SetIsSoundEnable,
            &AudioManager::SoundStateChanged};
}

StoredSwitch StoredSwitch::Haptics() {
    // Name lookup before :: skips functions, so Haptics here is the class and not this member of
    // the same name.
    return {&Haptics::IsHapticsEnable, &Haptics::SetIsHapticsEnable, &Haptics::HapticsStateChanged};
}

StoredSwitch StoredSwitch::ColorSymbols() {
    return {&DisplaySettings::ColorSymbols, &DisplaySettings::SetColorSymbols,
            &DisplaySettings::ColorSymbolsChanged};
}

StoredSwitch StoredSwitch::ReduceMotion() {
    return {&DisplaySettings::ReduceMotion, &DisplaySettings::SetReduceMotion,
            &DisplaySettings::ReduceMotionChanged};
}
