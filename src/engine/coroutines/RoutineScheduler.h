#pragma once

#include "engine/coroutines/Routine.h"
#include "engine/coroutines/RoutineTask.h"

#include <memory>
#include <vector>

class Component;

// Steps every running routine of a world. Owned by the world; routines reach it through the
// task their frame belongs to.
class RoutineScheduler {
public:
    std::shared_ptr<RoutineTask> Start(Component& owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineTask>& task);
    void StopAll(const Component& owner);
    void StopEverything();

    // The routine phase of the frame, after every component's per-frame step.
    void StepFrame(int64_t frame, double time);
    // After the frame has been drawn.
    void StepEndOfFrame(int64_t frame);

    size_t RunningCount() const;
    bool IsRunning(const Component& owner) const;

private:
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);
    void NoteEnded(RoutineTask& task);
    bool IsDue(const RoutineTask& task, int64_t frame, double time) const;
    void Compact();

    // Ended tasks leave the list only after a walk over it (Compact), so a walk by index over
    // the tasks that existed when it began sees every one of them in place.
    std::vector<std::shared_ptr<RoutineTask>> _tasks;
    std::vector<RoutineTask*> _stopping;
    bool _needsCompaction = false;
};
