#pragma once

#include "engine/EngineObject.h"
#include "engine/Handle.h"
#include "engine/coroutines/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class GameObject;
class HookGate;
class RoutineTask;
class World;

// The hooks the frame calls on every enabled component that has them, each from a walk of its
// own (World::RunFrame).
enum class FrameHook : uint8_t { Update = 1, FixedUpdate = 2, Gui = 4 };

// A started routine, as returned by StartRoutine; reads as not running once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(RoutineTask* task);
    bool IsRunning() const;
    // The task of this routine, or null once the task has gone on to serve another one.
    RoutineTask* Task() const;

private:
    RoutineTask* _task = nullptr;
    uint64_t _generation = 0;
};

// Behaviour attached to a scene object. The engine calls the hooks; every hook runs inside a
// boundary that logs an escaping exception as one error line and goes on with the frame.
class Component : public EngineObject {
public:
    ~Component() override;

    GameObject& Object() const { return *_gameObject; }
    const std::string& Name() const;

    // This component as a T, or null. The answer depends only on the concrete type, so it is
    // worked out once per pair of types: a failing dynamic_cast walks the whole hierarchy.
    template <class T> T* As();
    template <class T> const T* As() const { return const_cast<Component*>(this)->As<T>(); }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy (defined in GameObject.h).
    inline bool IsActiveAndEnabled() const;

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
    // time. The base version marks its type as having none (an override must not call it): the
    // type's components are then enabled without the call.
    virtual void OnEnable();
    // Each time it stops being enabled on an active object, and before it is destroyed. The base
    // version marks its type as the base OnEnable does.
    virtual void OnDisable();
    // Once, at the beginning of the first frame in which it is enabled, before any per-frame
    // step of that frame. The base version marks its type as having none (an override must not
    // call it): a later component of the type whose per-frame steps are base versions too is
    // started as it is enabled, without waiting in the start queue.
    virtual void Start();
    // Every frame while enabled on an active object, in creation order. The base versions of
    // the three per-frame hooks take the component out of that hook's walk (an override must
    // not call them). They are defined out of line: a walk then calls through the table
    // without first testing for the base version.
    virtual void Update();
    // Every fixed step (World::FIXED_STEP_LENGTH of game time) while enabled, before the per-frame
    // steps.
    virtual void FixedUpdate();
    // Every GUI pass, after the frame's routines.
    virtual void OnGUI();
    // Once, when the component or its object is destroyed.
    virtual void OnDestroy() {}

    // A component whose per-frame hook has nothing to do until something it controls happens
    // takes that hook out of the frame's walk, and puts it back when there is work again
    // (before the frame in which the hook should run; woken during that hook's walk, it still
    // runs in that walk when it comes after the component being stepped).
    void SleepHook(FrameHook hook);
    void WakeHook(FrameHook hook);

private:
    friend class GameObject;
    friend class HookGate;
    friend class RoutineScheduler;
    friend class World;

    // The dynamic_cast, whose answer is then kept for the concrete type. Out of line: As<T> is
    // inlined into every lookup, and this runs once per pair of types.
    template <class T> [[gnu::noinline]] T* LearnCast();

    // Beside the FrameHook bits in the hookless masks: the start, enable and disable hooks are
    // the base versions.
    static constexpr uint8_t HOOKLESS_START = 8;
    static constexpr uint8_t HOOKLESS_ENABLE = 16;
    static constexpr uint8_t HOOKLESS_DISABLE = 32;

    static constexpr uint8_t UNASKED = 0;
    static constexpr uint8_t IS_NOT_A = 1;
    static constexpr uint8_t IS_A = 2;
    // Per T, indexed by the concrete type id: whether that type is a T.
    template <class T> static inline std::vector<uint8_t> _castAnswers;

    GameObject* _gameObject = nullptr;
    // Creation order: the walks visit components in this order.
    uint64_t _sequence = 0;
    // ComponentType::Id of the concrete type (set by AddComponent).
    uint32_t _typeId = UNKNOWN_TYPE;
    static constexpr uint32_t UNKNOWN_TYPE = static_cast<uint32_t>(-1);
    // The hooks whose walk holds this component (it may have left them since: it leaves the
    // list at the end of the frame).
    uint8_t _inWalks = 0;
    // The hooks the walks call: enabled, not asleep, not found to be the empty base version.
    uint8_t _liveHooks = 0;
    uint8_t _sleepingHooks = 0;
    uint32_t _runningRoutines = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _pendingBuild = false;
    bool _destroying = false;
    bool _queuedForStart = false;
    // The hooks seen to be the empty base versions (FrameHook bits and the HOOKLESS_ ones).
    uint8_t _hooklessHooks = 0;
};

template <class T> T* Component::As() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_base_of_v<T, Component>) {
        return this;
    } else {
        const std::vector<uint8_t>& answers = _castAnswers<std::remove_cv_t<T>>;
        if (_typeId < answers.size() && answers[_typeId] != UNASKED) [[likely]]
            return answers[_typeId] == IS_A ? static_cast<T*>(this) : nullptr;
        return LearnCast<T>();
    }
}

template <class T> T* Component::LearnCast() {
    T* cast = dynamic_cast<T*>(this);
    // Before AddComponent has set it the id is not known: such a component is not kept.
    if (_typeId == UNKNOWN_TYPE)
        return cast;
    std::vector<uint8_t>& answers = _castAnswers<std::remove_cv_t<T>>;
    if (_typeId >= answers.size())
        answers.resize(_typeId + 1, UNASKED);
    answers[_typeId] = cast ? IS_A : IS_NOT_A;
    return cast;
}
