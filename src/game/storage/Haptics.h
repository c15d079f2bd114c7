#pragma once

#include "engine/Event.h"

// The haptics switch and the game's buzzes. Like the sound switch it is stored ("IsHapticsEnable",
// true when never written) and read on every access; it works without an instance.
class Haptics {
public:
    static inline const char* IS_HAPTICS_ENABLE_KEY = "IsHapticsEnable";

    static bool IsHapticsEnable();
    // Stores the value and raises HapticsStateChanged only when it differs from the current one.
    static void SetIsHapticsEnable(bool value);
    // Buzzes for the given time while the switch is on.
    static void Pulse(int milliseconds);

    static inline Event<bool> HapticsStateChanged;

    static constexpr int DROP_MILLISECONDS = 12;
    static constexpr int LINE_MILLISECONDS = 25;
    static constexpr int GAME_OVER_MILLISECONDS = 180;
};
