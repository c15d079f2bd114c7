/*
 * Keeps the sound switch in the preferences, without a cached copy, and announces changes.
 */
#include "storage/AudioManager.h"

#include "storage/PrefManager.h"

bool AudioManager::IsSoundEnable() { return PrefManager::GetBool(IS_SOUND_ENABLE_KEY, true); }

void AudioManager::SetIsSoundEnable(bool value) {
    if (value == IsSoundEnable())
        return;
    PrefManager::SetBool(IS_SOUND_ENABLE_KEY, value);
    // Raised after storing, so listeners asking IsSoundEnable read the new value.
    SoundStateChanged.Raise(value);
}
