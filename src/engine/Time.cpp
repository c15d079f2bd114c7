/*
 * Answers time queries from the current world, apart from the constant fixed step and the wall
 * clock, which need none.
 */
#include "engine/Time.h"

#include "engine/World.h"

#include <chrono>
#include <ctime>

float Time::DeltaTime() {
    return World::Current().DeltaTime();
}
float Time::UnscaledDeltaTime() {
    return World::Current().UnscaledDeltaTime();
}
float Time::FixedDeltaTime() {
    return World::FIXED_STEP_LENGTH;
}
float Time::TimeSinceStart() {
    // Narrowing costs precision late in a run: past 131072 seconds neighbouring floats are 1/64 s
    // apart, about one frame at 60 fps.
    return static_cast<float>(World::Current().TimeSinceStart());
}
double Time::TimeAsDouble() {
    // Zero when no world is running, where World::Current() would throw; FrameCount does the same.
    World* world = World::CurrentOrNull();
    return world ? world->TimeSinceStart() : 0.0;
}
int64_t Time::FrameCount() {
    World* world = World::CurrentOrNull();
    return world ? world->FrameCount() : 0;
}
float Time::TimeScale() {
    return World::Current().TimeScale();
}
void Time::SetTimeScale(float scale) {
    World::Current().SetTimeScale(scale);
}
int Time::TargetFrameRate() {
    return World::Current().TargetFrameRate();
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    World::Current().SetTargetFrameRate(framesPerSecond);
}

int64_t Time::NowTicks() {
    // Ticks between 0001-01-01 and the Unix epoch.
    constexpr int64_t EPOCH_TICKS = 621355968000000000LL;
    const auto now = std::chrono::system_clock::now();
    const int64_t unixMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    // The offset is looked up for this same instant, so daylight saving is included.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int64_t offsetSeconds = local.tm_gmtoff;
    // A microsecond is 10 ticks and a second 10,000,000, so UTC+1 adds 36,000,000,000.
    return EPOCH_TICKS + unixMicros * 10 + offsetSeconds * 10000000LL;
}
