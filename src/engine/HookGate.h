#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <utility>
#include <vector>

// A switch that a per-frame hook can wait on while it has nothing to do: a component whose hook
// finds the gate closed parks that hook (it leaves the frame's walk), and every parked hook
// rejoins its walk when the gate opens. Reads and assigns like the bool it replaces.
class HookGate {
public:
    HookGate() = default;
    explicit HookGate(bool open) : _open(open) {}
    HookGate(const HookGate&) = delete;
    HookGate& operator=(const HookGate&) = delete;

    HookGate& operator=(bool open) {
        SetOpen(open);
        return *this;
    }
    explicit operator bool() const { return _open; }
    bool operator!() const { return !_open; }
    bool IsOpen() const { return _open; }
    void SetOpen(bool open);

    // Takes the component's hook out of its walk until the gate opens; with the gate open,
    // nothing happens.
    void Park(Component& component, FrameHook hook);

private:
    bool _open = false;
    std::vector<std::pair<Handle<Component>, FrameHook>> _parked;
    // Handles of destroyed components are dropped when the list has doubled since.
    size_t _pruneAt = 64;
};
