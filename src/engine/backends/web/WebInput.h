#pragma once

#include "base/Vec2.h"

#include <emscripten/html5.h>

#include <optional>
#include <string>
#include <vector>

class CanvasPainter;
class WebSound;

// The page's pointer and keys: the mouse's left button and the first finger as the primary
// pointer, the keys the game knows under SDL's names (Input::KnownKeyName; the page's
// ArrowLeft is Left, Enter is Return, " " is Space), and a lost focus cancelling a held pointer.
// The browser's callbacks (run between frames) only queue events; Poll hands them to Input at the
// start of a frame. Presses, touches' starts and ends and key presses also unlock the sound.
class WebInput {
public:
    // `canvasSelector` names the canvas the presses start on; `canvas` converts the page's
    // points to the logical screen.
    WebInput(const std::string& canvasSelector, const CanvasPainter& canvas, WebSound& sound);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // First thing in a frame: the events that arrived since the last frame go into Input, in
    // the order they came.
    void Poll();
    // A mouse button or a finger is down on the canvas.
    bool PointerHeld() const { return _mouseHeld || _finger.has_value(); }

private:
    struct Event {
        enum class Kind { Press, Move, Release, Cancel, Key } kind = Kind::Move;
        Vec2 position;
        std::optional<int> touch;
        std::string key;
    };

    // The callbacks of emscripten/html5.h; `self` is this object.
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnBlur(int type, const EmscriptenFocusEvent* event, void* self);

    // The game's name of a KeyboardEvent.key, or none for keys the game does not use.
    static std::optional<std::string> KeyName(const std::string& key);
    // A point in CSS pixels from the canvas's top-left corner to the logical screen (y up).
    Vec2 CssToLogical(float x, float y) const;

    const CanvasPainter& _canvas;
    WebSound& _sound;
    bool _listening = false;
    std::vector<Event> _events;
    bool _mouseHeld = false;
    std::optional<int> _finger;
};
