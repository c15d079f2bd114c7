#pragma once

#include <cstdint>

// Game time of the current world. Every frame advances it by the frame's delta time times
// the time scale; the fixed step has its own constant length, World::FIXED_STEP_LENGTH.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    // Seconds of scaled game time since the world started, at the beginning of this frame.
    static float TimeSinceStart();
    static double TimeAsDouble();
    static int64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Local date and time as ticks of 100 ns since midnight, 1 January of the year 1.
    static int64_t NowTicks();
};
