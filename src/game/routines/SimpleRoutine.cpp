/*
 * Runs delays, waits, per-frame calls and tweens on a runner component, then calls back and, if
 * asked to, destroys the runner. Create puts a runner on a given object or on a new one. The
 * starting methods build a routine, wrap the caller's callback with Finishing and hand the routine
 * to Run. MoveTowards and MoveTowardsAngle lead to Tween, which advances a value by a step
 * function and decides when it has arrived. RoutineEnumerator and the merges combine routines and
 * end failed when one of those they waited for failed.
 */
#include "game/routines/SimpleRoutine.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace {

// From 3 towards 10 with a step of 2 the result is 5; from 9 it is 10, never past the goal. An
// infinite step gives the goal at once.
float StepToward(float x, float goal, float maxStep) {
    if (std::fabs(goal - x) <= maxStep)
        return goal;
    return goal - x >= 0 ? x + maxStep : x - maxStep;
}

// Lands exactly on the goal once the shorter way round is within one step, so a tween that
// compares against the goal arrives even when the value has left [0, 360) on the way.
float AngleStep(float x, float goal, float maxStep) {
    // The remainder keeps the sign of the difference, so negatives are lifted into [0, 360) before
    // the shorter way is chosen. From 350 to 10 the difference -340 becomes 20: with a step of 15
    // the value goes to 365, and the next step returns 10.
    float wrapped = std::fmod(goal - x, 360.0f);
    if (wrapped < 0)
        wrapped += 360.0f;
    const float delta = wrapped > 180.0f ? wrapped - 360.0f : wrapped;
    if (-maxStep < delta && delta < maxStep)
        return goal;
    return StepToward(x, x + delta, maxStep);
}

// Covers a share of the remaining gap: from 0 to 1 with a fraction of 0.25 it gives 0.25, then
// 0.4375. The clamp keeps a long frame from overshooting.
float Approach(float x, float goal, float fraction) {
    return x + (goal - x) * std::clamp(fraction, 0.0f, 1.0f);
}

// The direction comes from the tween's original ends, so reaching or passing the end counts in
// both directions. Equal ends never count as arrived, which is why Tween handles them first.
bool HasArrived(float start, float end, float value) {
    return (start < end && value >= end) || (start > end && value <= end);
}

// Calling an empty std::function throws, so optional callbacks go through here.
void Call(const std::function<void()>& action) {
    if (action)
        action();
}

} // namespace

Handle<SimpleRoutine> SimpleRoutine::Create(Handle<GameObject> go, bool autoDestruct) {
    GameObject* carrier = go.Get();
    // Decides what is destroyed later: the whole object if it was created here, otherwise just the
    // component, so the caller's object survives.
    const bool mine = carrier == nullptr;
    if (mine)
        carrier = GameObject::Create("SimpleRoutine").Get();
    Handle<SimpleRoutine> runner = carrier->AddComponent<SimpleRoutine>();
    runner->_isMineSceneObject = mine;
    runner->_autoDestruct = autoDestruct;
    return runner;
}

void SimpleRoutine::StopRoutineManually() {
    // The running routines are stopped and their callbacks are not called; the empty action leaves
    // only the destruction, which still depends on the auto-destruct flag.
    StopAllRoutines();
    FinishAndDestroy({});
}

void SimpleRoutine::CallRoutineForEveryFrame(Condition terminateFunc, Action frameFunction,
                                             Action onFinished) {
    Run(CallRoutineForEveryFrameEnumerator(std::move(terminateFunc), std::move(frameFunction),
                                           Finishing(std::move(onFinished))));
}

void SimpleRoutine::Delay(float delay, Action onFinished) {
    Run(DelayEnumerator(delay, Finishing(std::move(onFinished))));
}

void SimpleRoutine::WaitUntil(Condition condition, Action action) {
    Run(WaitUntilEnumerator(std::move(condition), Finishing(std::move(action))));
}

void SimpleRoutine::LerpNormalized(FloatCallback onCallOnFrame, Action onFinished, float lerpSpeed,
                                   float startNormalized, float targetNormalized) {
    Run(LerpNormalizedEnumerator(std::move(onCallOnFrame), Finishing(std::move(onFinished)),
                                 lerpSpeed, startNormalized, targetNormalized));
}

// Inside this class the plain name Routine means this method, so the coroutine type has to be
// written ::Routine. If the given routine fails, the completion made by Finishing does not run, so
// neither the callback nor the automatic destruction happens.
void SimpleRoutine::Routine(::Routine routine, Action completed) {
    Run(RoutineEnumerator(std::move(routine), Finishing(std::move(completed))));
}

void SimpleRoutine::MoveTowards(Quat start, Quat end, QuatCallback onFrame, Action onFinished,
                                float normalizedSpeed) {
    // Through the shorter arc: q and -q are the same rotation.
    const Quat target = Quat::Dot(start, end) < 0 ? -end : end;
    // The rotation is tweened as a progress from 0 to 1. The last call passes the caller's own
    // end, not the negated copy used on the way.
    MoveTowards(
        0.0f, 1.0f,
        [start, end, target, onFrame = std::move(onFrame)](float n) {
            if (onFrame)
                onFrame(n >= 1 ? end : Quat::Nlerp(start, target, n));
        },
        std::move(onFinished), normalizedSpeed);
}

void SimpleRoutine::MoveTowards(Vec3 start, Vec3 end, Vec3Callback onFrame, Action onFinished,
                                float speed) {
    const float distance = Vec3::Distance(start, end);
    // Turns units per second into progress per second: a distance of 10 at speed 2 gives 0.2, so 5
    // seconds. Equal points would divide by zero; infinity makes them arrive in the first step,
    // with one frame call.
    const float progressSpeed =
        distance > 0 ? speed / distance : std::numeric_limits<float>::infinity();
    MoveTowards(
        0.0f, 1.0f,
        [start, end, onFrame = std::move(onFrame)](float n) {
            if (onFrame)
                onFrame(n >= 1 ? end : start + (end - start) * n);
        },
        std::move(onFinished), progressSpeed);
}

void SimpleRoutine::MoveTowards(float start, float end, FloatCallback onCallOnFrame,
                                Action onFinished, float speed) {
    MoveTowards(start, end, std::move(onCallOnFrame), std::move(onFinished),
                SpeedFunction([speed](float) { return speed; }));
}

void SimpleRoutine::MoveTowards(float start, float end, FloatCallback onCallOnFrame,
                                Action onFinished, SpeedFunction speed) {
    Run(MoveTowardsEnumerator(start, end, std::move(onCallOnFrame),
                              Finishing(std::move(onFinished)), std::move(speed)));
}

void SimpleRoutine::MoveTowardsAngle(float start, float end, FloatCallback onCallOnFrame,
                                     Action onFinished, float speed) {
    Run(MoveTowardsAngleEnumerator(start, end, std::move(onCallOnFrame),
                                   Finishing(std::move(onFinished)), speed));
}

::Routine SimpleRoutine::CallRoutineForEveryFrameEnumerator(Condition terminateFunc,
                                                            Action frameFunction,
                                                            Action onFinished) {
    if (!terminateFunc)
        throw InvalidOperationException(MISSING_TERMINATE_MESSAGE);
    // The condition is tested before the frame function, so one that is true from the start
    // finishes without a single frame call.
    while (!terminateFunc()) {
        Call(frameFunction);
        co_await NextFrame{};
    }
    Call(onFinished);
}

::Routine SimpleRoutine::DelayEnumerator(float delay, Action onFinished) {
    co_await WaitSeconds{delay};
    Call(onFinished);
}

::Routine SimpleRoutine::WaitUntilEnumerator(Condition condition, Action completed) {
    if (!condition)
        throw ArgumentException("A wait needs a condition");
    while (!condition())
        co_await NextFrame{};
    Call(completed);
}

::Routine SimpleRoutine::LerpNormalizedEnumerator(FloatCallback onCallOnFrame, Action onFinished,
                                                  float lerpSpeed, float startNormalized,
                                                  float targetNormalized) {
    float value = startNormalized;
    for (;;) {
        value = Approach(value, targetNormalized, lerpSpeed * Time::DeltaTime());
        if (value >= 1) {
            if (onCallOnFrame)
                onCallOnFrame(1);
            Call(onFinished);
            co_return;
        }
        if (onCallOnFrame)
            onCallOnFrame(value);
        co_await NextFrame{};
    }
}

// A composition whose routine failed ends failed too, without its completion: a failure is
// never reported as success, and whatever waits on the composition still resumes.
::Routine SimpleRoutine::RoutineEnumerator(::Routine routine, Action completed) {
    co_await routine;
    if (routine.Failed())
        throw RoutineFailure{};
    Call(completed);
}

::Routine SimpleRoutine::MergeSequence(std::vector<::Routine> routines, Action completed,
                                       float delayBetween) {
    for (auto& routine : routines) {
        // The next routine is awaited only after this one has ended, and the first failure leaves
        // the rest unawaited.
        co_await routine;
        if (routine.Failed())
            throw RoutineFailure{};
        // The pause follows the last routine too: three routines with a delay of 0.5 add 1.5
        // seconds before the completion.
        if (delayBetween > 0)
            co_await WaitSeconds{delayBetween};
    }
    Call(completed);
}

::Routine SimpleRoutine::MergeParallel(std::vector<::Routine> routines,
                                       Handle<Component> targetComponent,
                                       RoutineCallback completedSingle, Action allCompleted) {
    // Shared with the started routines, which may outlive this one.
    auto pending = std::make_shared<std::vector<void*>>();
    auto anyFailed = std::make_shared<bool>(false);
    // The addresses are taken before the loop below moves the routines away. They serve only as
    // identities for the comparison and are not dereferenced.
    for (const auto& routine : routines)
        pending->push_back(routine.RawHandle().address());
    for (auto& routine : routines) {
        targetComponent->StartRoutine(Wrapped(
            std::move(routine), [pending, anyFailed, completedSingle](const ::Routine& ended) {
                // A failed routine gets no completion but no longer keeps the merge waiting.
                if (ended.Failed())
                    *anyFailed = true;
                else if (completedSingle)
                    completedSingle(ended);
                // Removed after the single callback has run, so the merge cannot complete before
                // that callback returns.
                auto it = std::find(pending->begin(), pending->end(), ended.RawHandle().address());
                if (it != pending->end())
                    pending->erase(it);
            }));
    }
    ::Routine allDone = WaitUntilEnumerator([pending] { return pending->empty(); }, {});
    co_await allDone;
    // Tested only once nothing is pending: one failure does not cut the others short, but it
    // withholds the common completion. An empty list completes without waiting.
    if (*anyFailed)
        throw RoutineFailure{};
    Call(allCompleted);
}

::Routine SimpleRoutine::MoveTowardsEnumerator(float start, float end, FloatCallback onCallOnFrame,
                                               Action onFinished, SpeedFunction speed) {
    // Without a speed function the value moves one unit per second. A given one receives the
    // current value at each step, so the speed can vary along the way.
    if (!speed)
        speed = [](float) { return 1.0f; };
    return Tween(start, end, std::move(onCallOnFrame), std::move(onFinished),
                 [end, speed = std::move(speed)](float value) {
                     // An infinite speed (the vector tween between equal points) arrives in
                     // one step, also in a frame of no time, where infinity x 0 is NaN.
                     const float unitsPerSecond = speed(value);
                     const float step = std::isinf(unitsPerSecond)
                                            ? unitsPerSecond
                                            : unitsPerSecond * Time::DeltaTime();
                     return StepToward(value, end, step);
                 });
}

::Routine SimpleRoutine::MoveTowardsEnumerator(float start, float end, FloatCallback onCallOnFrame,
                                               Action onFinished, float speed) {
    ::Routine tween =
        MoveTowardsEnumerator(start, end, std::move(onCallOnFrame), std::move(onFinished),
                              SpeedFunction([speed](float) { return speed; }));
    // The tween is awaited as a routine of its own, so its failure has to be passed on to whoever
    // waits for this one.
    co_await tween;
    if (tween.Failed())
        throw RoutineFailure{};
}

::Routine SimpleRoutine::MoveTowardsAngleEnumerator(float start, float end,
                                                    FloatCallback onCallOnFrame, Action onFinished,
                                                    float speed) {
    return Tween(
        start, end, std::move(onCallOnFrame), std::move(onFinished),
        [end, speed](float value) { return AngleStep(value, end, speed * Time::DeltaTime()); });
}

::Routine SimpleRoutine::Tween(float start, float end, FloatCallback onCallOnFrame,
                               Action onFinished, std::function<float(float)> step) {
    // Equal ends complete without a frame call. The vector and rotation tweens do not come here,
    // since they run from 0 to 1 even between equal values.
    if (start == end) {
        Call(onFinished);
        co_return;
    }
    float value = start;
    for (;;) {
        // The step comes before the report, so the start value itself is not reported. From 0 to 1
        // at speed 2 with frames of 0.25 s, the callback gets 0.5 and then 1.
        value = step(value);
        // On arrival the exact end is reported, even if the step went past it, and the completion
        // follows in the same frame.
        if (HasArrived(start, end, value)) {
            if (onCallOnFrame)
                onCallOnFrame(end);
            Call(onFinished);
            co_return;
        }
        if (onCallOnFrame)
            onCallOnFrame(value);
        co_await NextFrame{};
    }
}

void SimpleRoutine::FinishAndDestroy(const Action& callback) {
    // The callback runs while the runner still exists and may destroy it, hence the life test that
    // follows.
    Call(callback);
    if (!_autoDestruct || !IsAlive())
        return;
    // At once: the runner must not take another step, and the caller is usually one of its
    // own routine steps, which the engine lets finish before it frees the memory.
    if (_isMineSceneObject)
        Object().GetWorld().DestroyImmediate(Object());
    else
        Object().GetWorld().DestroyImmediate(*this);
}

SimpleRoutine::Action SimpleRoutine::Finishing(Action callback) {
    // Holds a handle, not a bare pointer, because the runner may be gone when the routine ends;
    // the caller's callback is then dropped as well. With auto-destruct the first routine to
    // finish takes the runner with it, so routines sharing that runner do not go on.
    return [self = Handle<SimpleRoutine>(this), callback = std::move(callback)] {
        if (SimpleRoutine* runner = self.Get())
            runner->FinishAndDestroy(callback);
    };
}

void SimpleRoutine::Run(::Routine routine) {
    StartRoutine(std::move(routine));
}

::Routine SimpleRoutine::Wrapped(::Routine routine, RoutineCallback ended) {
    // Calls back after success and failure alike and does not pass the failure on; the callback
    // has to ask the routine whether it failed, as MergeParallel does.
    co_await routine;
    if (ended)
        ended(routine);
}
