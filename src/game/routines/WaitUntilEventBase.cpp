/*
 * Binds a wait to a named event: the constructor checks the name and parameter types and attaches
 * a handler, and a raise leads through Callback to the completed flag that the routine polls.
 * Completion and destruction share one detaching step.
 */
#include "game/routines/WaitUntilEventBase.h"

#include "engine/Exceptions.h"
#include "game/routines/INamedEvents.h"
#include "game/routines/NamedEvents.h"

#include <string>

namespace {
std::string Describe(const std::vector<std::type_index>& types) {
    // With g++, int and float read "(i, f)" because type_info::name gives mangled names; no types
    // read "()".
    std::string text = "(";
    for (size_t i = 0; i < types.size(); ++i)
        text += (i ? ", " : "") + std::string(types[i].name());
    return text + ")";
}
} // namespace

WaitUntilEventBase::WaitUntilEventBase(INamedEvents& source, const std::string& eventName,
                                       std::vector<std::type_index> handlerParameters) {
    NamedEvents& events = source.Events();
    NamedEvent* found = events.Find(eventName);
    if (!found)
        throw ArgumentException("The target has no event named '" + eventName + "'");
    if (found->ParameterTypes() != handlerParameters)
        throw ArgumentException("A handler taking " + Describe(handlerParameters) +
                                " cannot be bound to the event '" + eventName + "' taking " +
                                Describe(found->ParameterTypes()));
    target = &source;
    _targetToken = events.Token();
    eventInfo = found;
    eventHandler = found->Attach([this](const EventArguments& arguments) { Callback(arguments); });
}

WaitUntilEventBase::~WaitUntilEventBase() {
    // A Callback still on the stack can hold this token and so learns to return without touching
    // the destroyed members.
    _self->alive = false;
    DetachHandler();
}

void WaitUntilEventBase::CompleteAndRemoveEventHandler() {
    DetachHandler();
    *_completed = true;
}

Routine WaitUntilEventBase::AsEnumerator() const {
    return WaitForFlag(_completed);
}

Routine WaitUntilEventBase::WaitForFlag(std::shared_ptr<const bool> completed) {
    // A named awaiter: g++ 12 destroys a lambda temporary inside a co_await operand twice.
    WaitUntil untilCompleted{[completed] { return *completed; }};
    co_await untilCompleted;
}

void WaitUntilEventBase::DetachHandler() {
    // The token is shared, so it can still be read after the target is gone, when eventInfo must
    // not be followed.
    if (eventHandler && _targetToken && _targetToken->alive)
        eventInfo->Detach(*eventHandler);
    // With the id cleared, a later call does nothing, such as the destructor's after completion.
    eventHandler.reset();
}
