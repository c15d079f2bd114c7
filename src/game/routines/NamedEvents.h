#pragma once

#include "engine/EngineObject.h"
#include "engine/Event.h"
#include "engine/Exceptions.h"
#include "game/routines/NamedEventOf.h"

#include <memory>
#include <string>
#include <vector>

// The table of an object's events by name. An object keeps one as a member next to the events
// it lists and exposes it through INamedEvents. The token reads as dead once the table is gone,
// so a subscriber that outlives the object knows not to detach from it.
class NamedEvents {
public:
    NamedEvents() = default;
    ~NamedEvents() { _token->alive = false; }
    NamedEvents(const NamedEvents&) = delete;
    NamedEvents& operator=(const NamedEvents&) = delete;

    // A second event under a name already listed is rejected with an argument error.
    template <class... Args> void Add(std::string name, Event<Args...>& event) {
        if (Find(name))
            throw ArgumentException("An event named '" + name + "' is already listed");
        _events.push_back(std::make_unique<NamedEventOf<Args...>>(std::move(name), event));
    }

    // The event of that name, or null.
    NamedEvent* Find(const std::string& name) const {
        for (const auto& event : _events)
            if (event->Name() == name)
                return event.get();
        return nullptr;
    }

    const std::vector<std::unique_ptr<NamedEvent>>& All() const { return _events; }
    const std::shared_ptr<LifeToken>& Token() const { return _token; }

private:
    std::vector<std::unique_ptr<NamedEvent>> _events;
    std::shared_ptr<LifeToken> _token = std::make_shared<LifeToken>();
};
