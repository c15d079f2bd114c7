#include "engine/backends/web/WebInput.h"

#include "engine/Input.h"
#include "engine/backends/web/CanvasPainter.h"
#include "engine/backends/web/WebSound.h"

#include <utility>

WebInput::WebInput(const std::string& canvasSelector, const CanvasPainter& canvas, WebSound& sound)
    : _canvas(canvas), _sound(sound) {
    if (!canvas.Ready())
        return;
    _listening = true;
    const char* selector = canvasSelector.c_str();
    emscripten_set_mousedown_callback(selector, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                      &WebInput::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                    &WebInput::OnMouse);
    emscripten_set_touchstart_callback(selector, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchmove_callback(selector, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchend_callback(selector, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchcancel_callback(selector, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                    &WebInput::OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnBlur);
}

WebInput::~WebInput() {
    if (_listening)
        emscripten_html5_remove_all_event_listeners();
}

Vec2 WebInput::CssToLogical(float x, float y) const {
    return _canvas.View().WindowToLogical(x, y);
}

EM_BOOL WebInput::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    // Mouse down comes from the canvas, move and up from the whole document.
    const Vec2 origin = input._canvas.CssOrigin();
    const Vec2 at = type == EMSCRIPTEN_EVENT_MOUSEDOWN
                        ? input.CssToLogical(static_cast<float>(event->targetX),
                                             static_cast<float>(event->targetY))
                        : input.CssToLogical(static_cast<float>(event->clientX) - origin.x,
                                             static_cast<float>(event->clientY) - origin.y);
    if (input._finger)
        return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (event->button != 0)
            return EM_FALSE;
        input._sound.Unlock();
        input._mouseHeld = true;
        input._events.push_back({Event::Kind::Press, at, std::nullopt, {}});
        return EM_TRUE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input._events.push_back({Event::Kind::Move, at, std::nullopt, {}});
        return EM_FALSE;
    }
    if (event->button == 0 && input._mouseHeld) {
        input._mouseHeld = false;
        input._events.push_back({Event::Kind::Release, at, std::nullopt, {}});
    }
    return EM_FALSE;
}

EM_BOOL WebInput::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged)
            continue;
        const int id = static_cast<int>(touch.identifier);
        const Vec2 at = input.CssToLogical(static_cast<float>(touch.targetX),
                                           static_cast<float>(touch.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (input._finger || input._mouseHeld)
                continue;
            input._sound.Unlock();
            input._finger = id;
            input._events.push_back({Event::Kind::Press, at, id, {}});
        } else if (input._finger && *input._finger == id) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                input._events.push_back({Event::Kind::Move, at, id, {}});
            } else {
                // A touch's end is where some browsers first let the page start sound.
                if (type == EMSCRIPTEN_EVENT_TOUCHEND)
                    input._sound.Unlock();
                input._finger.reset();
                const auto kind =
                    type == EMSCRIPTEN_EVENT_TOUCHEND ? Event::Kind::Release : Event::Kind::Cancel;
                input._events.push_back({kind, at, id, {}});
            }
        }
    }
    // Handled: the browser makes no mouse events of its own from the touches.
    return EM_TRUE;
}

std::optional<std::string> WebInput::KeyName(const std::string& key) {
    static const std::pair<const char*, const char*> NAMES[] = {
        {"ArrowLeft", "Left"}, {"ArrowRight", "Right"}, {"ArrowUp", "Up"}, {"ArrowDown", "Down"},
        {"Enter", "Return"},   {" ", "Space"},          {"Esc", "Escape"}};
    for (const auto& [page, game] : NAMES)
        if (key == page)
            return std::string(game);
    return Input::KnownKeyName(key);
}

EM_BOOL WebInput::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    (void)type;
    auto& input = *static_cast<WebInput*>(self);
    // Shortcuts of the browser and the system stay theirs.
    if (event->ctrlKey || event->metaKey || event->altKey)
        return EM_FALSE;
    const auto name = KeyName(event->key);
    if (!name)
        return EM_FALSE;
    // A key press is a gesture too (Escape is not): a player on the keyboard alone hears the game.
    if (*name != "Escape")
        input._sound.Unlock();
    const bool moves = *name == "Left" || *name == "Right" || *name == "Up" || *name == "Down";
    // Held arrows repeat, so the aim can be walked across the board; other keys act once.
    if (!event->repeat || moves)
        input._events.push_back({Event::Kind::Key, Vec2{}, std::nullopt, *name});
    // Tab, the arrows, Space and Return play the game instead of moving the page's focus or
    // scrolling it.
    return moves || *name == "Tab" || *name == "Space" || *name == "Return";
}

EM_BOOL WebInput::OnBlur(int type, const EmscriptenFocusEvent* event, void* self) {
    (void)type;
    (void)event;
    auto& input = *static_cast<WebInput*>(self);
    if (input._mouseHeld || input._finger)
        input._events.push_back({Event::Kind::Cancel, Vec2{}, std::nullopt, {}});
    input._mouseHeld = false;
    input._finger.reset();
    return EM_FALSE;
}

void WebInput::Poll() {
    // A press and its release in one batch (a quick tap between two frames) would show the game
    // both in the same frame: the release and whatever follows wait for the next frame.
    size_t handled = 0;
    bool pressed = false;
    for (; handled < _events.size(); ++handled) {
        const Event& event = _events[handled];
        if (event.kind == Event::Kind::Press) {
            pressed = true;
            if (event.touch)
                Input::SetTouch(event.touch);
            Input::PressPointer(event.position);
        } else if (event.kind == Event::Kind::Move) {
            Input::MovePointer(event.position);
        } else if (event.kind == Event::Kind::Release || event.kind == Event::Kind::Cancel) {
            if (pressed)
                break;
            if (event.kind == Event::Kind::Release)
                Input::ReleasePointer(event.position);
            else
                Input::CancelPointer();
            Input::SetTouch(std::nullopt);
        } else {
            Input::PressKey(event.key);
        }
    }
    _events.erase(_events.begin(), _events.begin() + static_cast<std::ptrdiff_t>(handled));
}
