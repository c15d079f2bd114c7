/*
 * Polls a condition in a routine and, once it holds, runs the callback and removes the watcher.
 * Completion, Cancel and OnDisable all end in RemoveSelf, which acts only once.
 */
#include "game/ui/LateCall.h"

#include "engine/World.h"

Handle<LateCall> LateCall::Create(Handle<GameObject> host) {
    if (host)
        return host->AddComponent<LateCall>();
    GameObject& object = World::Current().CreateObject("LateCall");
    Handle<LateCall> watcher = object.AddComponent<LateCall>();
    watcher->_isMineSceneObject = true;
    return watcher;
}

void LateCall::Call(Condition condition, Action onFinished) {
    Handle<LateCall> self(this);
    // Set before the routine starts: its first check may complete within StartRoutine and clear
    // the flag again.
    _pending = true;
    StartRoutine(CallAfterConditionCor(std::move(condition), [self, onFinished] {
        if (self)
            self->CompleteAndDestroy(onFinished);
    }));
}

Routine LateCall::CallAfterConditionCor(Condition condition, Action onFinished) {
    if (!condition) {
        _pending = false;
        co_return;
    }
    while (!condition())
        co_await NextFrame{};
    if (onFinished)
        onFinished();
}

void LateCall::CompleteAndDestroy(const Action& onFinished) {
    // Cleared before the callback, so that a callback switching the object off does not make
    // OnDisable remove the watcher early.
    _pending = false;
    if (onFinished)
        onFinished();
    RemoveSelf();
}

void LateCall::Cancel() {
    _pending = false;
    StopAllRoutines();
    RemoveSelf();
}

void LateCall::OnDisable() {
    if (_pending) {
        _pending = false;
        RemoveSelf();
    }
}

void LateCall::RemoveSelf() {
    if (_removed)
        return;
    _removed = true;
    World& world = Object().GetWorld();
    if (_isMineSceneObject)
        world.Destroy(Object());
    else
        world.Destroy(*this);
}
