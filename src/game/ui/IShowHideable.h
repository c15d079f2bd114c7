#pragma once

#include "engine/Event.h"
#include "game/ui/ShowState.h"

#include <functional>

// Something that can be shown and hidden, with or without an animation, and that reports
// when the transition has completed.
class IShowHideable {
public:
    // A callback with no arguments; an empty one is not called.
    using Action = std::function<void()>;
    // (sender, showing): raised whenever the object is switched on or off by the panel.
    using ShowStateChangedEvent = Event<IShowHideable&, bool>;

    virtual ~IShowHideable() = default;

    virtual ShowStateChangedEvent& ShowStateChanged() = 0;
    virtual bool Showing() const = 0;
    virtual ShowState CurrentShowState() const = 0;
    virtual void Show(bool animate, Action onFinished) = 0;
    virtual void Hide(bool animate, Action onFinished) = 0;
};
