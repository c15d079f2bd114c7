#pragma once

#include "engine/EngineObject.h"
#include "engine/Log.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

// A callback list for per-object members and class-wide `static inline` members alike.
// Raise walks a copy of the subscriber list, so a handler may subscribe or unsubscribe (itself
// included) while the event is being raised; a handler removed during the raise that has not
// run yet is skipped. A handler that throws is logged and the remaining handlers still run.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;
    using SubscriptionId = int;

    SubscriptionId Subscribe(Handler handler) { return Add(std::move(handler), nullptr); }
    // The subscription lapses by itself once `owner` has been destroyed.
    SubscriptionId Subscribe(const EngineObject& owner, Handler handler) {
        return Add(std::move(handler), owner.Token());
    }
    void Unsubscribe(SubscriptionId id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                _entries.erase(it);
                return;
            }
        }
    }
    void Clear() {
        for (auto& entry : _entries)
            entry->removed = true;
        _entries.clear();
    }

    bool HasSubscribers() const { return !_entries.empty(); }
    size_t Count() const { return _entries.size(); }

    void Raise(Args... args) {
        if (_entries.empty())
            return;
        auto snapshot = _entries;
        for (auto& entry : snapshot) {
            if (entry->removed)
                continue;
            if (entry->owner && !entry->owner->alive) {
                Unsubscribe(entry->id);
                continue;
            }
            try {
                entry->handler(args...);
            } catch (const std::exception& error) {
                Log::Error(error.what());
            }
        }
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        SubscriptionId id = 0;
        Handler handler;
        std::shared_ptr<LifeToken> owner;
        bool removed = false;
    };

    SubscriptionId Add(Handler handler, std::shared_ptr<LifeToken> owner) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++_nextId;
        entry->handler = std::move(handler);
        entry->owner = std::move(owner);
        _entries.push_back(entry);
        return entry->id;
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    SubscriptionId _nextId = 0;
};
