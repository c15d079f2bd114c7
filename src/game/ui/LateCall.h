#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/coroutines/Routine.h"

#include <functional>

// A watcher that runs a callback once a condition holds, checking at once and then once per
// frame, and then removes itself: its own scene object when Create made one, else only itself.
// It runs only while its object is active; when its object is switched off with a call still
// pending, that call can never complete and the watcher removes itself the same way.
class LateCall : public Component {
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    // On a live host: a new watcher on it (even when it carries one already). Otherwise: a new
    // root object named "LateCall" carrying the watcher.
    static Handle<LateCall> Create(Handle<GameObject> host);

    // Starts CallAfterConditionCor; its first check runs inside this call. An absent condition
    // ends the routine at once and the watcher stays.
    void Call(Condition condition, Action onFinished);
    // Checks condition now and then every frame; when it holds, runs onFinished (if any).
    Routine CallAfterConditionCor(Condition condition, Action onFinished);
    // Runs onFinished (if any), then removes the watcher.
    void CompleteAndDestroy(const Action& onFinished);
    // Stops the pending call without running anything and removes the watcher.
    void Cancel();

    bool IsMineSceneObject() const { return _isMineSceneObject; }
    bool Pending() const { return _pending; }

protected:
    // Each time its object is switched off: a pending call has been ended for good, so the
    // watcher removes itself.
    void OnDisable() override;

private:
    void RemoveSelf();

    bool _isMineSceneObject = false;
    bool _pending = false;
    bool _removed = false;
};
