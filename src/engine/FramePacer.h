#pragma once

#include <optional>

// Turns a real-time front end's clock into the delta time of each frame, the same for the
// window and the browser: the first frame takes one target period, later ones the time since
// the frame before, never below zero and never above MAX_FRAME_TIME, so a stall (a dragged
// window, a debugger, a hidden tab coming back) does not fling everything forward. The
// headless runtime steps a fixed frame time instead and needs none.
class FramePacer {
public:
    // Skip: a call that comes sooner than EARLY_FRAME_FRACTION of the target period runs no
    // frame, so a display that calls back faster than the target rate (a 120 Hz screen) still
    // runs the game at its target rate.
    enum class EarlyCalls { Run, Skip };

    explicit FramePacer(EarlyCalls earlyCalls = EarlyCalls::Run) : _earlyCalls(earlyCalls) {}

    // Called each time the platform offers a frame, with a steady clock in seconds: the delta
    // time to run the frame with, or none when this call is to run no frame.
    std::optional<float> Next(double nowSeconds, int targetFrameRate);

    // Seconds between frames at the target rate (DEFAULT_FRAME_RATE when it is not positive).
    static double Period(int targetFrameRate);

    static constexpr float MAX_FRAME_TIME = 0.1f;
    static constexpr double EARLY_FRAME_FRACTION = 0.8;
    static constexpr int DEFAULT_FRAME_RATE = 60;

private:
    EarlyCalls _earlyCalls;
    std::optional<double> _previous;
};
