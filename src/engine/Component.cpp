/*
 * Keeps a component's own flags and routine handles, and passes each change on to the world or its
 * routine scheduler. The base hooks do nothing but set a bit in _hooklessHooks, so a hook the type
 * does not override gives itself away the first time it is called. Enabling and sleeping change
 * the flag first and tell the world afterwards.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/coroutines/RoutineTask.h"

RoutineHandle::RoutineHandle(RoutineTask* task)
    : _task(task), _generation(task ? task->generation : 0) {}

RoutineTask* RoutineHandle::Task() const {
    // Tasks are reused: a handle made at generation 3 reads as null once its task is at generation
    // 4.
    return _task && _task->generation == _generation ? _task : nullptr;
}

bool RoutineHandle::IsRunning() const {
    const RoutineTask* task = Task();
    return task && !task->Ended();
}

Component::~Component() {
    // The world stops a component's routines when it tears it down; one freed without that
    // (added to an object while the object was being torn down) ends them here.
    if (_runningRoutines > 0 && _gameObject)
        _gameObject->GetWorld().Routines().StopAll(*this);
}

void Component::Start() {
    _hooklessHooks |= HOOKLESS_START;
}

void Component::OnEnable() {
    _hooklessHooks |= HOOKLESS_ENABLE;
}

void Component::OnDisable() {
    _hooklessHooks |= HOOKLESS_DISABLE;
}

void Component::Update() {
    _hooklessHooks |= static_cast<uint8_t>(FrameHook::Update);
}

void Component::FixedUpdate() {
    _hooklessHooks |= static_cast<uint8_t>(FrameHook::FixedUpdate);
}

void Component::OnGUI() {
    _hooklessHooks |= static_cast<uint8_t>(FrameHook::Gui);
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

void Component::SetEnabled(bool value) {
    if (_enabled == value)
        return;
    _enabled = value;
    // During a pending build, or once destroyed, only the flag changes and the world is not told.
    if (!IsAlive() || _pendingBuild)
        return;
    World& world = _gameObject->GetWorld();
    if (value)
        world.ActivateComponent(*this);
    else
        world.DeactivateComponent(*this);
}

void Component::SleepHook(FrameHook hook) {
    _sleepingHooks |= static_cast<uint8_t>(hook);
    _gameObject->GetWorld().RefreshHooks(*this);
}

void Component::WakeHook(FrameHook hook) {
    // Waking a hook that is already awake costs no refresh.
    if (!(_sleepingHooks & static_cast<uint8_t>(hook)))
        return;
    // Clears one bit: with Update and Gui asleep (5), waking Update (1) leaves 4.
    _sleepingHooks &= static_cast<uint8_t>(~static_cast<uint8_t>(hook));
    _gameObject->GetWorld().RefreshHooks(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Enabled() is not tested: a disabled component on an active object passes.
    if (!IsAlive() || !_gameObject->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '" + Name() +
                   "' is inactive");
        return {};
    }
    return RoutineHandle(_gameObject->GetWorld().Routines().Start(*this, std::move(routine)));
}

void Component::StopRoutine(const RoutineHandle& routine) {
    // A routine owned by another component is left running.
    if (RoutineTask* task = routine.Task(); task && task->owner == this)
        _gameObject->GetWorld().Routines().Stop(*task);
}

void Component::StopAllRoutines() {
    _gameObject->GetWorld().Routines().StopAll(*this);
}

bool Component::HasRunningRoutines() const {
    return _gameObject->GetWorld().Routines().IsRunning(*this);
}
