/*
 * Measures each frame's delta from the last frame that ran, in double precision, narrowing to
 * float only at the end.
 */
#include "engine/FramePacer.h"

#include <algorithm>

double FramePacer::Period(int targetFrameRate) {
    return 1.0 / static_cast<double>(targetFrameRate > 0 ? targetFrameRate : DEFAULT_FRAME_RATE);
}

std::optional<float> FramePacer::Next(double nowSeconds, int targetFrameRate) {
    const double period = Period(targetFrameRate);
    if (!_previous) {
        _previous = nowSeconds;
        return static_cast<float>(period);
    }
    const double elapsed = nowSeconds - *_previous;
    if (_earlyCalls == EarlyCalls::Skip && elapsed < period * EARLY_FRAME_FRACTION)
        return std::nullopt;
    // Skipped calls leave this alone, so their time adds up: at 60 fps, calls 8.3 ms apart run
    // every second one.
    _previous = nowSeconds;
    return std::clamp(static_cast<float>(elapsed), 0.0f, MAX_FRAME_TIME);
}
