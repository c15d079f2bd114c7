/*
 * Binds the shared switch button to AudioManager, which supplies the state and takes the writes;
 * its change event ends in ShowState.
 */
#include "game/storage/SoundButton.h"

#include "game/storage/AudioManager.h"

void SoundButton::AudioManagerOnSoundStateChanged(bool enabled) {
    ShowState(enabled);
}

bool SoundButton::IsOn() const {
    return AudioManager::IsSoundEnable();
}

void SoundButton::SetOn(bool value) {
    AudioManager::SetIsSoundEnable(value);
}

Event<bool>& SoundButton::StateChanged() const {
    return AudioManager::SoundStateChanged;
}
