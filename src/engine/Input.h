#pragma once

#include "base/Vec2.h"

#include <optional>
#include <set>
#include <string>

// Pointer and keyboard state of the current frame. A backend, a test or the driver writes it
// before the frame runs; the "this frame" flags are cleared when the frame ends.
class Input {
public:
    // Primary pointer: mouse button 0 or the first finger.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    // Screen pixels, origin at the bottom-left corner, y up.
    static Vec2 MousePosition();
    static int TouchCount();
    // Identifier of the first touch, or none without touches.
    static std::optional<int> FirstTouchId();
    static bool GetKeyDown(char key);

    static void PressPointer(Vec2 screenPosition);
    static void MovePointer(Vec2 screenPosition);
    static void ReleasePointer(Vec2 screenPosition);
    static void SetTouch(std::optional<int> fingerId);
    static void PressKey(char key);
    // A lost focus or a cancelled touch: the held pointer goes up where it is.
    static void CancelPointer();

    // Runs when a frame ends.
    static void EndFrame();
    static void Reset();
};
