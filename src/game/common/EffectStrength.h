#pragma once

#include <algorithm>

// How strongly the game's feedback moves: 1 as designed, 0 for none (reduced motion). The
// screen shake's amplitude, the size of the extra bursts of a multi-line clear and the rise of
// the floating points all scale with this one value.
class EffectStrength {
public:
    static float Get() { return _value; }
    // Clamped to [0, 1].
    static void Set(float value) { _value = std::clamp(value, 0.0f, 1.0f); }

private:
    static inline float _value = 1;
};
