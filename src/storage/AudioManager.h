#pragma once

#include "common/Singleton.h"
#include "engine/Event.h"

// The sound switch. The switch mutes nothing itself: whatever plays a clip asks
// IsSoundEnable() first. Both members are class-wide and work without an instance.
class AudioManager : public Singleton<AudioManager> {
public:
    static inline const char* IS_SOUND_ENABLE_KEY = "IsSoundEnable";

    // Read from the store on every call; true when never written.
    static bool IsSoundEnable();
    // Stores the value and raises SoundStateChanged only when it differs from the current one.
    static void SetIsSoundEnable(bool value);

    static inline Event<bool> SoundStateChanged;
};
