#include "engine/coroutines/Routine.h"

#include "engine/Log.h"
#include "engine/coroutines/RoutineScheduler.h"
#include "engine/coroutines/RoutineTask.h"

#include <exception>

namespace {
// Records what the suspending frame waits for. Returns false when the task has been stopped
// during this step: the frame then stays suspended and the scheduler destroys it.
bool Suspend(Routine::HandleType self, RoutineTask::WaitKind kind) {
    RoutineTask* task = self.promise().task;
    if (!task)
        return false;
    task->leaf = self;
    task->wait = kind;
    task->suspendFrame = task->scheduler->Frame();
    task->waitStart = task->scheduler->Time();
    task->condition = nullptr;
    task->waitObject = nullptr;
    return !task->cancelled;
}
} // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle)
            _handle.destroy();
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_handle)
        _handle.destroy();
}

void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const RoutineFailure&) {
    } catch (const std::exception& error) {
        Log::Error(error.what());
    } catch (...) {
        Log::Error("A routine failed with an unknown error");
    }
}

// Control passes between nested routines through the task's hand-over slot rather than by
// resuming one coroutine from inside another: the scheduler's step loop resumes whatever is
// handed over, so nesting needs no tail calls (the browser toolchain has none) and the stack
// stays flat however deep routines nest.
void Routine::FinalAwaiter::await_suspend(HandleType self) noexcept {
    promise_type& promise = self.promise();
    RoutineTask* task = promise.task;
    if (!task)
        return;
    if (!promise.continuation) {
        task->finished = true;
        return;
    }
    if (!task->cancelled) {
        // The awaiting routine resumes in the very step in which this one ended.
        task->leaf = promise.continuation;
        task->handOver = promise.continuation;
    }
}

void Routine::NestedAwaiter::await_suspend(HandleType outer) noexcept {
    RoutineTask* task = outer.promise().task;
    inner.promise().task = task;
    inner.promise().continuation = outer;
    if (!task)
        return;
    task->leaf = outer;
    if (task->cancelled)
        return;
    task->leaf = inner;
    task->handOver = inner;
}

void NextFrame::await_suspend(Routine::HandleType self) const noexcept {
    Suspend(self, RoutineTask::WaitKind::NextFrame);
}

void EndOfFrame::await_suspend(Routine::HandleType self) const noexcept {
    Suspend(self, RoutineTask::WaitKind::EndOfFrame);
}

void WaitSeconds::await_suspend(Routine::HandleType self) const noexcept {
    if (Suspend(self, RoutineTask::WaitKind::Seconds))
        self.promise().task->waitSeconds = seconds;
}

bool WaitUntil::await_ready() const {
    return condition && condition();
}

void WaitUntil::await_suspend(Routine::HandleType self) const noexcept {
    if (Suspend(self, RoutineTask::WaitKind::Condition))
        self.promise().task->condition = condition;
}

bool WaitFor::await_ready() const {
    return !waitObject || !waitObject->KeepWaiting();
}

void WaitFor::await_suspend(Routine::HandleType self) const noexcept {
    if (Suspend(self, RoutineTask::WaitKind::WaitObject))
        self.promise().task->waitObject = waitObject;
}
