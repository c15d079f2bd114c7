#pragma once

#include "engine/Event.h"

// The player's display settings, kept in the store: a symbol on every piece colour, so pieces
// can be told apart without their colours, and reduced motion. Class-wide, like the sound
// switch; both read false when never written.
class DisplaySettings {
public:
    static inline const char* COLOR_SYMBOLS_KEY = "COLOR_SYMBOLS";
    static inline const char* REDUCE_MOTION_KEY = "REDUCE_MOTION";

    static bool ColorSymbols();
    // Stores the value and raises ColorSymbolsChanged only when it differs from the current one.
    static void SetColorSymbols(bool value);
    static bool ReduceMotion();
    // Stores the value and raises ReduceMotionChanged only when it differs from the current one.
    static void SetReduceMotion(bool value);

    // The strength every shake and burst is multiplied by: 1, or REDUCED_MOTION_SCALE while the
    // setting or the platform (Application::PrefersReducedMotion) asks for less motion. Only
    // what is drawn may depend on it, never what is played.
    static float MotionScale();

    static inline Event<bool> ColorSymbolsChanged;
    static inline Event<bool> ReduceMotionChanged;
    static constexpr float REDUCED_MOTION_SCALE = 0.35f;
};
