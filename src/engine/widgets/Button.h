#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

#include <functional>

class Image;

// A clickable UI element. The pointer reaches it through the EventSystem (a press and a
// release over the same button); the driver and tests call Click() directly. Its pointer hits
// come from a raycast-target graphic on its object or a child (usually its Image).
class Button : public Component {
public:
    // The click listeners, called in the order they were added. A listener that throws is
    // logged and the other listeners still run; listeners may add or remove listeners.
    class ClickedEvent {
    public:
        using Listener = std::function<void()>;
        using ListenerId = int;

        ListenerId AddListener(Listener listener) { return _event.Subscribe(std::move(listener)); }
        void RemoveListener(ListenerId id) { _event.Unsubscribe(id); }
        void RemoveAllListeners() { _event.Clear(); }
        size_t ListenerCount() const { return _event.Count(); }
        void Invoke() { _event.Raise(); }

    private:
        Event<> _event;
    };

    ClickedEvent onClick;
    bool interactable = true;

    // Active, enabled, interactable and not inside a non-interactable CanvasGroup.
    bool IsInteractable() const;
    // Calls the listeners when IsInteractable(); returns whether it did.
    bool Click();
    // The Image on the button's own object (the picture that shows its state), or none.
    Handle<Image> TargetImage() const;
};
