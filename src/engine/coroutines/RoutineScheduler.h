#pragma once

#include "engine/coroutines/Routine.h"
#include "engine/coroutines/RoutineTask.h"

#include <cstdint>
#include <vector>

class Component;

// Steps every running routine of a world. Owned by the world; routines reach it through the
// task their frame belongs to.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // The task stays valid while any handle may read it (tasks are pooled, never freed); it
    // may have ended already when the routine ended in its first step.
    RoutineTask* Start(Component& owner, Routine routine);
    void Stop(RoutineTask& task);
    void StopAll(const Component& owner);
    void StopEverything();

    // The routine phase of the frame, after every component's per-frame step.
    void StepFrame(int64_t frame, double time);
    // After the frame has been drawn.
    void StepEndOfFrame(int64_t frame);

    size_t RunningCount() const;
    bool IsRunning(const Component& owner) const;

    // The world's frame count and game time, which a suspending routine records.
    void SetClock(const int64_t* frame, const double* time) {
        _frame = frame;
        _time = time;
    }
    int64_t Frame() const { return *_frame; }
    double Time() const { return *_time; }

private:
    void Resume(RoutineTask& task);
    void Cancel(RoutineTask& task);
    void Finish(RoutineTask& task);
    void NoteEnded(RoutineTask& task);
    bool IsDue(const RoutineTask& task, int64_t frame, double time) const;
    void Compact();

    // Ended tasks leave the list only after a walk over it (Compact), so a walk by index over
    // the tasks that existed when it began sees every one of them in place.
    std::vector<RoutineTask*> _tasks;
    std::vector<RoutineTask*> _stopping;
    bool _needsCompaction = false;
    static constexpr int64_t NO_FRAME = 0;
    static constexpr double NO_TIME = 0;
    const int64_t* _frame = &NO_FRAME;
    const double* _time = &NO_TIME;
};
