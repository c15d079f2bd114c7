#pragma once

#include "engine/coroutines/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>

class Component;
class RoutineScheduler;

// One started routine with every routine nested inside it: what the scheduler keeps. The
// innermost suspended frame (`leaf`) says what it waits for; resuming it runs one step. Tasks
// are kept in a pool and serve one routine after another: `generation` counts the routines a
// task has served, and a handle made for an earlier one reads as ended.
class RoutineTask {
public:
    enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Condition, WaitObject };

    // Every routine of a component is stopped before the component is torn down or freed, so
    // a task that has not ended has a live owner.
    Component* owner = nullptr;
    // The scheduler stepping the task: its waits read that scheduler's clock.
    const RoutineScheduler* scheduler = nullptr;
    Routine root;
    coro::coroutine_handle<> leaf;
    // A frame to resume next within the same step: a nested routine that was just awaited,
    // or the awaiting routine of one that just ended.
    coro::coroutine_handle<> handOver;

    WaitKind wait = WaitKind::None;
    int64_t suspendFrame = 0;
    double waitStart = 0;
    float waitSeconds = 0;
    std::function<bool()> condition;
    std::shared_ptr<IWaitObject> waitObject;
    uint64_t generation = 0;

    // Set while one of this task's steps is executing: a stop requested from inside that step
    // cannot destroy the frames under its own feet, so it only marks the task and the scheduler
    // destroys the frames when the step has returned.
    bool running = false;
    bool cancelled = false;
    bool finished = false;
    // Counted among the owner's running routines (until it ends).
    bool counted = false;

    bool Ended() const { return cancelled || finished; }
};
