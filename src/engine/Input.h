#pragma once

#include "base/Vec2.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // Keys go by SDL's key names ("A", "1", "Tab", "Return", "Space", "Escape", "Left", ...),
    // matched without regard to case; a letter may also be given as its char.
    static bool GetKeyDown(char key);
    static bool GetKeyDown(std::string_view name);
    // Whether any key was pressed in this frame.
    static bool AnyKeyDown();
    // The SDL spelling of a key the game knows (a letter, a digit or one of NAMED_KEYS), matched
    // without regard to case; none for any other name.
    static std::optional<std::string> KnownKeyName(std::string_view name);

    // A coordinate that is not finite keeps the pointer's last one; the others are clamped to
    // one screen beyond each edge.
    static void PressPointer(Vec2 screenPosition);
    static void MovePointer(Vec2 screenPosition);
    static void ReleasePointer(Vec2 screenPosition);
    static void SetTouch(std::optional<int> fingerId);
    // A pointer coordinate on a side of `size` pixels (at least 1) held within one side beyond
    // each edge, farther than any real pointer goes; none when it is not finite. Backends that
    // turn coordinates into integers bound them with it too.
    static std::optional<float> WithinReach(float coordinate, float size);
    static void PressKey(char key);
    static void PressKey(std::string_view name);
    // A lost focus or a cancelled touch: the held pointer goes up where it is.
    static void CancelPointer();

    // Runs when a frame ends.
    static void EndFrame();
    static void Reset();

    static constexpr std::array<const char*, 12> NAMED_KEYS = {
        "Tab",   "Return", "Space", "Escape", "Backspace", "Left",
        "Right", "Up",     "Down",  "Home",   "End",       "Keypad Enter"};
};
