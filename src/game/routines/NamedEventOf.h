#pragma once

#include "engine/Event.h"
#include "game/routines/NamedEvent.h"

#include <type_traits>

// Binds a typed event to its name. Handlers attached here see the event's values as
// EventArguments; the event itself must outlive this binding (both usually belong to the same
// object, see NamedEvents).
template <class... Args> class NamedEventOf : public NamedEvent {
public:
    static_assert(sizeof...(Args) <= 3, "Named events carry at most three values");

    // How a parameter travels inside EventArguments.
    template <class A>
    using Carried = std::conditional_t<std::is_lvalue_reference_v<A>, std::remove_reference_t<A>*,
                                       std::decay_t<A>>;

    NamedEventOf(std::string name, Event<Args...>& event)
        : NamedEvent(std::move(name)),
          _event(event), _parameterTypes{std::type_index(typeid(Carried<Args>))...} {}

    const std::vector<std::type_index>& ParameterTypes() const override { return _parameterTypes; }

    SubscriptionId Attach(Handler handler) override {
        return _event.Subscribe([handler = std::move(handler)](Args... args) {
            handler(EventArguments{Carry<Args>(args)...});
        });
    }

    void Detach(SubscriptionId id) override { _event.Unsubscribe(id); }

private:
    template <class A, class V> static std::any Carry(V& value) {
        if constexpr (std::is_lvalue_reference_v<A>)
            return std::any(&value);
        else
            return std::any(Carried<A>(value));
    }

    Event<Args...>& _event;
    std::vector<std::type_index> _parameterTypes;
};
