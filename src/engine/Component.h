#pragma once

#include "engine/EngineObject.h"
#include "engine/Handle.h"
#include "engine/coroutines/Routine.h"

#include <memory>
#include <string>
#include <vector>

class GameObject;
class RoutineTask;
class World;

// A started routine, as returned by StartRoutine; reads as not running once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : _task(std::move(task)) {}
    bool IsRunning() const;
    std::shared_ptr<RoutineTask> Task() const { return _task.lock(); }

private:
    std::weak_ptr<RoutineTask> _task;
};

// Behaviour attached to a scene object. The engine calls the hooks; every hook runs inside a
// boundary that logs an escaping exception as one error line and goes on with the frame.
class Component : public EngineObject {
public:
    ~Component() override;

    GameObject& Object() const { return *_gameObject; }
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    template <class T> Handle<T> GetComponent() const;
    template <class T> Handle<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T> Handle<T> GetComponentInParent() const;
    template <class T> std::vector<Handle<T>> GetComponents() const;
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const;

    // Runs the routine's first step inside this call. A component whose object is inactive
    // cannot run routines: the call logs an error and returns a handle that is not running.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();
    bool HasRunningRoutines() const;

protected:
    Component() = default;

    // When the component is created: at once when added to an active object outside a build,
    // after the whole build (scene or template clone) otherwise, or at the object's first
    // activation. Runs once.
    virtual void Awake() {}
    // Each time the component becomes enabled on an active object, right after Awake the first
    // time.
    virtual void OnEnable() {}
    // Each time it stops being enabled on an active object, and before it is destroyed.
    virtual void OnDisable() {}
    // Once, at the beginning of the first frame in which it is enabled, before any per-frame
    // step of that frame.
    virtual void Start() {}
    // Every frame while enabled on an active object, in creation order. The base versions of
    // the three per-frame hooks take the component out of that hook's walk (an override must
    // not call them).
    virtual void Update() { _noUpdate = true; }
    // Every fixed step (World::FIXED_STEP_LENGTH of game time) while enabled, before the per-frame
    // steps.
    virtual void FixedUpdate() { _noFixedUpdate = true; }
    // Every GUI pass, after the frame's routines.
    virtual void OnGUI() { _noGui = true; }
    // Once, when the component or its object is destroyed.
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _pendingBuild = false;
    bool _destroying = false;
    bool _queuedForStart = false;
    bool _noUpdate = false;
    bool _noFixedUpdate = false;
    bool _noGui = false;
};
