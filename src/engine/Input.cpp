#include "engine/Input.h"

#include <cctype>

namespace {
struct InputState {
    bool down = false;
    bool up = false;
    bool held = false;
    Vec2 position;
    std::optional<int> touch;
    std::set<char> keys;
};
InputState& State() {
    static InputState state;
    return state;
}
} // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().down;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().up;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().held;
}
Vec2 Input::MousePosition() {
    return State().position;
}
int Input::TouchCount() {
    return State().touch ? 1 : 0;
}
std::optional<int> Input::FirstTouchId() {
    return State().touch;
}
bool Input::GetKeyDown(char key) {
    return State().keys.count(static_cast<char>(std::tolower(static_cast<unsigned char>(key)))) > 0;
}

void Input::PressPointer(Vec2 screenPosition) {
    auto& state = State();
    state.position = screenPosition;
    if (!state.held)
        state.down = true;
    state.held = true;
}

void Input::MovePointer(Vec2 screenPosition) {
    State().position = screenPosition;
}

void Input::ReleasePointer(Vec2 screenPosition) {
    auto& state = State();
    state.position = screenPosition;
    if (state.held)
        state.up = true;
    state.held = false;
}

void Input::SetTouch(std::optional<int> fingerId) {
    State().touch = fingerId;
}

void Input::PressKey(char key) {
    State().keys.insert(static_cast<char>(std::tolower(static_cast<unsigned char>(key))));
}

void Input::CancelPointer() {
    ReleasePointer(State().position);
}

void Input::EndFrame() {
    auto& state = State();
    state.down = false;
    state.up = false;
    state.keys.clear();
}

void Input::Reset() {
    State() = InputState{};
}
