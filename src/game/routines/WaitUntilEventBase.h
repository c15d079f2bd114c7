#pragma once

#include "engine/EngineObject.h"
#include "engine/coroutines/Routine.h"
#include "game/routines/NamedEvent.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

class INamedEvents;

// A wait that ends when a named event of a target fires. It subscribes in its constructor, so
// an event raised before any routine waits on it is already caught, and it detaches its handler
// when the event fires, so it completes once. Yield it with `co_await WaitFor{wait}` (it is an
// IWaitObject) or run AsEnumerator().
//
// The handler refers to this object: destroying a wait that is still subscribed detaches it
// from the target first, unless the target is already gone.
class WaitUntilEventBase : public IWaitObject {
public:
    ~WaitUntilEventBase() override;
    WaitUntilEventBase(const WaitUntilEventBase&) = delete;
    WaitUntilEventBase& operator=(const WaitUntilEventBase&) = delete;

    bool IsCompleted() const { return *_completed; }
    bool KeepWaiting() override { return !IsCompleted(); }
    // Ends in the first step (the starting one included) that finds the wait completed. The
    // routine reads shared state only, so it may outlive this object.
    Routine AsEnumerator() const;
    // Detaches the handler from the target's event, then completes.
    void CompleteAndRemoveEventHandler();

protected:
    // Looks the event up on the target and attaches the handler. No event of that name, or an
    // event whose parameter types differ from `handlerParameters`, fails with an argument error
    // and leaves nothing attached.
    WaitUntilEventBase(INamedEvents& source, const std::string& eventName,
                       std::vector<std::type_index> handlerParameters);

    // When the event fires, with its values.
    virtual void Callback(const EventArguments& arguments) = 0;
    // Reads as dead once this wait is destroyed, so code that calls out of a handler (to a
    // callback that may destroy the wait) can tell whether it may go on.
    std::shared_ptr<const LifeToken> SelfToken() const { return _self; }

private:
    // The routine behind AsEnumerator: tests the flag in its first step, then once a frame.
    static Routine WaitForFlag(std::shared_ptr<const bool> completed);
    void DetachHandler();

protected:
    INamedEvents* target = nullptr;
    NamedEvent* eventInfo = nullptr;
    std::optional<NamedEvent::SubscriptionId> eventHandler;

private:
    std::shared_ptr<LifeToken> _targetToken;
    std::shared_ptr<bool> _completed = std::make_shared<bool>(false);
    std::shared_ptr<LifeToken> _self = std::make_shared<LifeToken>();
};
