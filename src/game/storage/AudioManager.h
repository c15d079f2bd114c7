#pragma once

#include "engine/Event.h"
#include "game/common/Singleton.h"

#include <memory>

class AudioClip;

// The sound switch. The switch mutes nothing itself: whatever plays a clip asks
// IsSoundEnable() first. Both members are class-wide and work without an instance.
class AudioManager : public Singleton<AudioManager> {
public:
    static inline const char* IS_SOUND_ENABLE_KEY = "IsSoundEnable";

    // Read from the store on every call; true when never written.
    static bool IsSoundEnable();
    // Stores the value and raises SoundStateChanged only when it differs from the current one.
    static void SetIsSoundEnable(bool value);

    // Plays a one-shot effect at the main camera (the origin without one), only while the
    // switch is on and a clip is given; the game's components play their clips through it.
    static void PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume = EFFECT_VOLUME);

    static inline Event<bool> SoundStateChanged;
    static constexpr float EFFECT_VOLUME = 0.95f;
};
