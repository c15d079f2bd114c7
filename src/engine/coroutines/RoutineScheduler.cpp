#include "engine/coroutines/RoutineScheduler.h"

#include "engine/Component.h"
#include "engine/Log.h"

#include <algorithm>
#include <exception>

namespace {
// Float frame times summed over many frames land a hair below the exact total; a wait that is
// due "after s seconds" must not slip a whole frame because of that.
constexpr double WAIT_EPSILON = 1e-6;
} // namespace

std::shared_ptr<RoutineTask> RoutineScheduler::Start(Component& owner, Routine routine) {
    if (routine.Done())
        return nullptr;
    auto task = std::allocate_shared<RoutineTask>(SmallPoolAllocator<RoutineTask>{});
    task->owner = &owner;
    task->ownerToken = static_cast<const EngineObject&>(owner).Token();
    task->root = std::move(routine);
    task->root.RawHandle().promise().task = task.get();
    task->leaf = task->root.RawHandle();
    task->counted = true;
    ++owner._runningRoutines;
    _tasks.push_back(task);
    // The list holds the task until a walk has ended, so the step may run on a plain reference.
    Resume(*task);
    return task;
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineTask>& task) {
    if (!task || task->Ended())
        return;
    task->cancelled = true;
    NoteEnded(*task);
    _needsCompaction = true;
    if (!task->running)
        Finish(*task);
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (!IsRunning(owner))
        return;
    // Destroying frames runs their destructors, which may start or stop routines: the tasks to
    // stop are picked first (the list keeps them alive until it is compacted), then stopped.
    const size_t first = _stopping.size();
    for (auto& task : _tasks)
        if (task->owner == &owner && !task->Ended())
            _stopping.push_back(task.get());
    for (size_t i = first; i < _stopping.size(); ++i) {
        RoutineTask& task = *_stopping[i];
        if (task.Ended())
            continue;
        task.cancelled = true;
        NoteEnded(task);
        _needsCompaction = true;
        if (!task.running)
            Finish(task);
    }
    _stopping.resize(first);
}

void RoutineScheduler::StopEverything() {
    auto snapshot = _tasks;
    for (auto& task : snapshot)
        Stop(task);
    Compact();
}

void RoutineScheduler::StepFrame(int64_t frame, double time) {
    // Routines started during this phase ran their first step already; they wait for the next
    // frame, so the walk covers the tasks that existed when the phase began (later ones are
    // appended behind it, and none leaves the list before Compact).
    const size_t count = _tasks.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& task = *_tasks[i];
        if (task.Ended() || task.running)
            continue;
        if (!task.ownerToken->alive) {
            task.cancelled = true;
            NoteEnded(task);
            _needsCompaction = true;
            Finish(task);
            continue;
        }
        bool due = false;
        try {
            due = IsDue(task, frame, time);
        } catch (const std::exception& error) {
            Log::Error(error.what());
            task.cancelled = true;
            NoteEnded(task);
            _needsCompaction = true;
            Finish(task);
            continue;
        }
        if (due)
            Resume(task);
    }
    Compact();
}

void RoutineScheduler::StepEndOfFrame(int64_t frame) {
    const size_t count = _tasks.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& task = *_tasks[i];
        if (task.Ended() || task.running || task.wait != RoutineTask::WaitKind::EndOfFrame)
            continue;
        if (task.suspendFrame <= frame)
            Resume(task);
    }
    Compact();
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(_tasks.begin(), _tasks.end(),
                                             [](const auto& task) { return !task->Ended(); }));
}

bool RoutineScheduler::IsRunning(const Component& owner) const {
    return owner._runningRoutines > 0;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    coro::coroutine_handle<> leaf = task.leaf;
    task.wait = RoutineTask::WaitKind::None;
    task.running = true;
    task.handOver = nullptr;
    leaf.resume();
    while (task.handOver && !task.cancelled) {
        coro::coroutine_handle<> next = task.handOver;
        task.handOver = nullptr;
        next.resume();
    }
    task.handOver = nullptr;
    task.running = false;
    if (task.Ended()) {
        NoteEnded(task);
        Finish(task);
    }
}

void RoutineScheduler::NoteEnded(RoutineTask& task) {
    if (!task.counted)
        return;
    task.counted = false;
    // An owner is torn down only after its routines were stopped, so a dead owner counts none.
    if (task.ownerToken->alive)
        --task.owner->_runningRoutines;
}

void RoutineScheduler::Finish(RoutineTask& task) {
    _needsCompaction = true;
    task.condition = nullptr;
    task.waitObject = nullptr;
    // Destroying the root frame destroys every nested frame it still holds.
    Routine frames = std::move(task.root);
}

bool RoutineScheduler::IsDue(const RoutineTask& task, int64_t frame, double time) const {
    if (frame <= task.suspendFrame)
        return false;
    switch (task.wait) {
    case RoutineTask::WaitKind::NextFrame:
        return true;
    case RoutineTask::WaitKind::Seconds:
        return time - task.waitStart + WAIT_EPSILON >= task.waitSeconds;
    case RoutineTask::WaitKind::Condition:
        return !task.condition || task.condition();
    case RoutineTask::WaitKind::WaitObject:
        return !task.waitObject || !task.waitObject->KeepWaiting();
    case RoutineTask::WaitKind::EndOfFrame:
    case RoutineTask::WaitKind::None:
        return false;
    }
    return false;
}

void RoutineScheduler::Compact() {
    if (!_needsCompaction)
        return;
    _needsCompaction = false;
    std::erase_if(_tasks, [](const auto& task) { return task->Ended() && !task->running; });
}
