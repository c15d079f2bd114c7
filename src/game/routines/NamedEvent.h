#pragma once

#include <any>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

// The values of one raise of a named event, in parameter order. A reference parameter `T&`
// travels as a `T*`, since a type-erased value cannot hold a reference.
using EventArguments = std::vector<std::any>;

// One event of an object, reachable by name: its parameter types and a way to attach and
// detach handlers that receive the raised values type-erased.
class NamedEvent {
public:
    using Handler = std::function<void(const EventArguments&)>;
    using SubscriptionId = int;

    explicit NamedEvent(std::string name) : _name(std::move(name)) {}
    virtual ~NamedEvent() = default;
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    const std::string& Name() const { return _name; }
    virtual const std::vector<std::type_index>& ParameterTypes() const = 0;
    virtual SubscriptionId Attach(Handler handler) = 0;
    virtual void Detach(SubscriptionId id) = 0;

private:
    std::string _name;
};
