#include "engine/coroutines/RoutineScheduler.h"

#include "engine/Component.h"
#include "engine/Log.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace {
// Float frame times summed over many frames land a hair below the exact total; a wait that is
// due "after s seconds" must not slip a whole frame because of that.
constexpr double WAIT_EPSILON = 1e-6;

// Tasks are made for every tween and effect. Their blocks are never freed: a handle may ask a
// task whether its routine still runs at any time, even after the world has gone, and finds
// out from the generation.
struct TaskPool {
    std::vector<std::unique_ptr<RoutineTask[]>> chunks;
    std::vector<RoutineTask*> free;
};
constexpr size_t TASK_CHUNK = 64;
thread_local TaskPool* taskPool = nullptr;

RoutineTask* TakeTask() {
    if (!taskPool) [[unlikely]]
        taskPool = new TaskPool;
    if (taskPool->free.empty()) {
        taskPool->chunks.push_back(std::make_unique<RoutineTask[]>(TASK_CHUNK));
        RoutineTask* chunk = taskPool->chunks.back().get();
        for (size_t i = TASK_CHUNK; i > 0; --i)
            taskPool->free.push_back(&chunk[i - 1]);
    }
    RoutineTask* task = taskPool->free.back();
    taskPool->free.pop_back();
    return task;
}

// The task's frames have been destroyed (Finish) and its waits released.
void GiveBack(RoutineTask* task) {
    task->owner = nullptr;
    task->scheduler = nullptr;
    task->leaf = nullptr;
    task->handOver = nullptr;
    task->wait = RoutineTask::WaitKind::None;
    task->running = false;
    task->cancelled = false;
    task->finished = false;
    task->counted = false;
    ++task->generation;
    taskPool->free.push_back(task);
}
} // namespace

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineTask* RoutineScheduler::Start(Component& owner, Routine routine) {
    if (routine.Done())
        return nullptr;
    RoutineTask* task = TakeTask();
    task->owner = &owner;
    task->scheduler = this;
    task->root = std::move(routine);
    task->root.RawHandle().promise().task = task;
    task->leaf = task->root.RawHandle();
    task->counted = true;
    ++owner._runningRoutines;
    _tasks.push_back(task);
    // The list holds the task until a walk has ended, so the step may run on a plain reference.
    Resume(*task);
    return task;
}

void RoutineScheduler::Stop(RoutineTask& task) {
    if (!task.Ended())
        Cancel(task);
}

void RoutineScheduler::Cancel(RoutineTask& task) {
    task.cancelled = true;
    NoteEnded(task);
    _needsCompaction = true;
    if (!task.running)
        Finish(task);
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (!IsRunning(owner))
        return;
    // Destroying frames runs their destructors, which may start or stop routines: the tasks to
    // stop are picked first (the list keeps them until it is compacted), then stopped.
    const size_t first = _stopping.size();
    for (RoutineTask* task : _tasks)
        if (task->owner == &owner && !task->Ended())
            _stopping.push_back(task);
    for (size_t i = first; i < _stopping.size(); ++i)
        Stop(*_stopping[i]);
    _stopping.resize(first);
}

void RoutineScheduler::StopEverything() {
    // Stopping runs frame destructors, which may start routines: those are stopped too.
    for (size_t i = 0; i < _tasks.size(); ++i)
        Stop(*_tasks[i]);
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
        if (!task.owner->IsAlive()) {
            Cancel(task);
            continue;
        }
        bool due = false;
        try {
            due = IsDue(task, frame, time);
        } catch (const std::exception& error) {
            Log::Error(error.what());
            Cancel(task);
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
    return static_cast<size_t>(std::count_if(
        _tasks.begin(), _tasks.end(), [](const RoutineTask* task) { return !task->Ended(); }));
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
    std::erase_if(_tasks, [](RoutineTask* task) {
        if (!task->Ended() || task->running)
            return false;
        GiveBack(task);
        return true;
    });
}
