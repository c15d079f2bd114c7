#pragma once

#include "game/routines/WaitUntilEventBase.h"

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>

// A wait on a named event whose parameters are `Ts...` (none to three). `WaitUntilEvent<>`
// only waits; the forms with values also capture them in Result and may call a callback with
// them. A parameter `T&` of the event is waited on as `T*` (see EventArguments).
template <class... Ts> class WaitUntilEvent : public WaitUntilEventBase {
public:
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 3,
                  "An event wait captures at most three values");
    static_assert((!std::is_reference_v<Ts> && ...), "Wait on a reference parameter T& as T*");
    using ValueCallback = std::function<void(Ts...)>;

    WaitUntilEvent(INamedEvents& source, const std::string& eventName)
        : WaitUntilEventBase(source, eventName, {std::type_index(typeid(Ts))...}) {}
    WaitUntilEvent(INamedEvents& source, const std::string& eventName, ValueCallback callback)
        : WaitUntilEvent(source, eventName) {
        _callback = std::move(callback);
    }

    // Absent until the event has fired; then the values of that first raise.
    const std::optional<std::tuple<Ts...>>& Result() const { return _result; }

protected:
    // When the event fires: the callback sees the values while Result still holds its old
    // content and the wait is not yet completed. A callback that destroys the wait ends the
    // handling there; it runs from a copy, so it is not freed while it runs.
    void Callback(const EventArguments& arguments) override {
        auto values = Unpack(arguments, std::index_sequence_for<Ts...>{});
        if (_callback) {
            const std::shared_ptr<const LifeToken> self = SelfToken();
            const ValueCallback callback = _callback;
            std::apply(callback, values);
            if (!self->alive)
                return;
        }
        _result = std::move(values);
        CompleteAndRemoveEventHandler();
    }

private:
    template <size_t... I>
    static std::tuple<Ts...> Unpack(const EventArguments& arguments, std::index_sequence<I...>) {
        return std::tuple<Ts...>(std::any_cast<Ts>(arguments.at(I))...);
    }

    ValueCallback _callback;
    std::optional<std::tuple<Ts...>> _result;
};

template <> class WaitUntilEvent<> : public WaitUntilEventBase {
public:
    WaitUntilEvent(INamedEvents& source, const std::string& eventName)
        : WaitUntilEventBase(source, eventName, {}) {}

protected:
    // When the event fires.
    void Callback(const EventArguments&) override { CompleteAndRemoveEventHandler(); }
};
