/*
 * Holds one process-wide pointer and keyboard state, filled by the press, move and release calls
 * and read by the queries. Down, up and the key list last until EndFrame clears them, while held,
 * position and touch carry over to later frames. Presses and releases are collected, so a tap that
 * begins and ends before one frame reads as both down and up.
 */
#include "engine/Input.h"

#include "engine/Screen.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
struct InputState {
    bool down = false;
    bool up = false;
    bool held = false;
    Vec2 position;
    std::optional<int> touch;
    // The keys pressed in this frame, by lower-case name.
    std::vector<std::string> keys;
};
InputState& State() {
    static InputState state;
    return state;
}

std::string Lowered(std::string_view name) {
    std::string lowered(name);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can
    // hold.
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// A coordinate that is not finite would make every world point derived from the pointer, and
// so the dragged shape, NaN; one far off the screen would overflow on the way to the world. A
// coordinate that is not finite keeps the last one; the others are held within reach.
Vec2 Bounded(Vec2 position) {
    const Vec2 last = State().position;
    return Vec2{
        Input::WithinReach(position.x, static_cast<float>(Screen::Width())).value_or(last.x),
        Input::WithinReach(position.y, static_cast<float>(Screen::Height())).value_or(last.y)};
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
    return GetKeyDown(std::string_view(&key, 1));
}

bool Input::GetKeyDown(std::string_view name) {
    const auto& keys = State().keys;
    return std::find(keys.begin(), keys.end(), Lowered(name)) != keys.end();
}

bool Input::AnyKeyDown() {
    return !State().keys.empty();
}

// Gives one spelling per key: "a" becomes "A" and "keypad enter" becomes "Keypad Enter".
std::optional<std::string> Input::KnownKeyName(std::string_view name) {
    if (name.size() == 1) {
        const auto c = static_cast<unsigned char>(name[0]);
        if (std::isalpha(c))
            return std::string(1, static_cast<char>(std::toupper(c)));
        if (std::isdigit(c))
            return std::string(name);
        return std::nullopt;
    }
    const std::string lowered = Lowered(name);
    for (const char* known : NAMED_KEYS)
        if (Lowered(known) == lowered)
            return std::string(known);
    return std::nullopt;
}

std::optional<float> Input::WithinReach(float coordinate, float size) {
    if (!std::isfinite(coordinate))
        return std::nullopt;
    // A side of at least 1 also keeps the lower bound below the upper, as std::clamp requires. A
    // size of 800 allows -800 to 1600, a size of 0 allows -1 to 2.
    const float side = std::isfinite(size) ? std::max(size, 1.0f) : 1.0f;
    return std::clamp(coordinate, -side, 2 * side);
}

void Input::PressPointer(Vec2 screenPosition) {
    auto& state = State();
    state.position = Bounded(screenPosition);
    // A second press without a release moves the pointer but does not count as a new click.
    if (!state.held)
        state.down = true;
    state.held = true;
}

void Input::MovePointer(Vec2 screenPosition) {
    State().position = Bounded(screenPosition);
}

void Input::ReleasePointer(Vec2 screenPosition) {
    auto& state = State();
    state.position = Bounded(screenPosition);
    // Only a held pointer can go up, so CancelPointer with nothing held reports no release.
    if (state.held)
        state.up = true;
    state.held = false;
}

void Input::SetTouch(std::optional<int> fingerId) {
    State().touch = fingerId;
}

void Input::PressKey(char key) {
    PressKey(std::string_view(&key, 1));
}

void Input::PressKey(std::string_view name) {
    auto& keys = State().keys;
    std::string lowered = Lowered(name);
    // Names are stored lower-cased to match the lookup in GetKeyDown; empty names and repeats
    // within the frame are dropped.
    if (!lowered.empty() && std::find(keys.begin(), keys.end(), lowered) == keys.end())
        keys.push_back(std::move(lowered));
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
    // Unlike CancelPointer, this drops a held pointer without reporting it as up.
    State() = InputState{};
}
