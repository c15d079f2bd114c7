/*
 * Reads and writes the sound switch through PrefManager and lets effects play only while it is on.
 */
#include "game/storage/AudioManager.h"

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/storage/PrefManager.h"

bool AudioManager::IsSoundEnable() {
    return PrefManager::GetBool(IS_SOUND_ENABLE_KEY, true);
}

void AudioManager::SetIsSoundEnable(bool value) {
    if (value == IsSoundEnable())
        return;
    // Stored before the event is raised, so a subscriber that asks IsSoundEnable() already reads
    // the new value.
    PrefManager::SetBool(IS_SOUND_ENABLE_KEY, value);
    SoundStateChanged.Raise(value);
}

void AudioManager::PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!clip || !IsSoundEnable())
        return;
    Handle<Camera> camera = Camera::Main();
    AudioSource::PlayClipAtPoint(clip, camera ? camera->Object().Position() : Vec3{}, volume);
}
