#include "engine/HookGate.h"

#include <algorithm>

void HookGate::SetOpen(bool open) {
    _open = open;
    if (!open)
        return;
    // Waking may run no hook, but a woken component's later hooks may park again: walk a copy.
    auto parked = std::move(_parked);
    _parked.clear();
    for (auto& [component, hook] : parked)
        if (Component* target = component.Get())
            target->WakeHook(hook);
}

void HookGate::Park(Component& component, FrameHook hook) {
    if (_open)
        return;
    if (_parked.size() >= _pruneAt) {
        std::erase_if(_parked, [](const auto& entry) { return !entry.first; });
        _pruneAt = std::max<size_t>(64, _parked.size() * 2);
    }
    _parked.emplace_back(Handle<Component>(&component), hook);
    component.SleepHook(hook);
}
