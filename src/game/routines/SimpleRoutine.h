#pragma once

#include "base/Quat.h"
#include "base/Vec3.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/coroutines/Routine.h"

#include <functional>
#include <vector>

class GameObject;

// The routine toolkit: builders of frame-stepped routines (tweens, delays, waits, sequences)
// and a runner component that lets code without a component of its own run them. Builders return
// routines that have not started; each calls its own completion callback when it ends. Every
// instance operation starts the matching builder on this runner at once and ends with the finishing
// step, which calls the caller's callback and, with AutoDestruct, destroys the runner at once.
// Absent callbacks (empty functions) are skipped; the termination test and the condition are
// required. A composition (wrapped routine, sequence, parallel merge, the constant-speed tween
// and every instance operation) whose routine fails ends failed itself, without its
// completion or finishing step, so a failure is never reported as success; a routine that
// awaits it still resumes. Members are written `::Routine` because the instance operation `Routine`
// hides the type inside the class.
class SimpleRoutine : public Component {
public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;
    using FloatCallback = std::function<void(float)>;
    using Vec3Callback = std::function<void(Vec3)>;
    using QuatCallback = std::function<void(Quat)>;
    // Receives the current value, answers the speed in value units per second.
    using SpeedFunction = std::function<float(float)>;
    // Receives the routine of a parallel merge that has just ended.
    using RoutineCallback = std::function<void(const ::Routine&)>;

    static constexpr const char* MISSING_TERMINATE_MESSAGE =
        "Terminate Action important to Call this Coroutine";

    // Attaches a new runner to `go`, or to a new object named "SimpleRoutine" when `go` is none
    // or destroyed (the runner then owns that object).
    static Handle<SimpleRoutine> Create(Handle<GameObject> go, bool autoDestruct);

    bool IsMineSceneObject() const { return _isMineSceneObject; }
    bool AutoDestruct() const { return _autoDestruct; }
    void SetAutoDestruct(bool value) { _autoDestruct = value; }

    // Stops every routine of this runner (not those it started on other components) and runs
    // the finishing step without a callback.
    void StopRoutineManually();

    void CallRoutineForEveryFrame(Condition terminateFunc, Action frameFunction, Action onFinished);
    void Delay(float delay, Action onFinished);
    void WaitUntil(Condition condition, Action action);
    void LerpNormalized(FloatCallback onCallOnFrame, Action onFinished, float lerpSpeed,
                        float startNormalized, float targetNormalized);
    void Routine(::Routine routine, Action completed);
    // Normalised interpolation from start to end, the whole turn taking 1 / normalizedSpeed s.
    void MoveTowards(Quat start, Quat end, QuatCallback onFrame, Action onFinished,
                     float normalizedSpeed);
    // Along the segment at `speed` world units per second; the last report is exactly `end`.
    void MoveTowards(Vec3 start, Vec3 end, Vec3Callback onFrame, Action onFinished, float speed);
    void MoveTowards(float start, float end, FloatCallback onCallOnFrame, Action onFinished,
                     float speed);
    void MoveTowards(float start, float end, FloatCallback onCallOnFrame, Action onFinished,
                     SpeedFunction speed);
    void MoveTowardsAngle(float start, float end, FloatCallback onCallOnFrame, Action onFinished,
                          float speed);

    // Each step, beginning inside the starting call: ends with onFinished once terminateFunc
    // holds, otherwise calls frameFunction and waits a frame. Without terminateFunc the
    // routine fails at its first step.
    static ::Routine CallRoutineForEveryFrameEnumerator(Condition terminateFunc,
                                                        Action frameFunction, Action onFinished);
    // Waits `delay` seconds of game time, then calls onFinished; never inside the starting call.
    static ::Routine DelayEnumerator(float delay, Action onFinished);
    // Each step, beginning inside the starting call: ends with completed once condition holds.
    static ::Routine WaitUntilEnumerator(Condition condition, Action completed);
    // Closes the fraction lerpSpeed * dt of the gap to the target every frame and reports the
    // value; ends (reporting exactly 1) only once the value reaches 1.
    static ::Routine LerpNormalizedEnumerator(FloatCallback onCallOnFrame, Action onFinished,
                                              float lerpSpeed, float startNormalized,
                                              float targetNormalized);
    // Runs `routine` as a nested routine, then calls completed.
    static ::Routine RoutineEnumerator(::Routine routine, Action completed);
    // Runs the routines one after another, waiting delayBetween seconds after each (the last
    // included) when it is positive, then calls completed.
    static ::Routine MergeSequence(std::vector<::Routine> routines, Action completed,
                                   float delayBetween);
    // Starts every routine on targetComponent at once (each runs its first step then), calls
    // completedSingle as each ends and allCompleted once all have. Stopping the merge leaves
    // the started routines running: they belong to targetComponent.
    static ::Routine MergeParallel(std::vector<::Routine> routines,
                                   Handle<Component> targetComponent,
                                   RoutineCallback completedSingle, Action allCompleted);
    // Moves the value toward end at speed(value) units per second, the first move inside the
    // starting call, and reports it each step; the last report is exactly end. Equal start and
    // end only call onFinished. An absent speed function means 1 unit per second.
    static ::Routine MoveTowardsEnumerator(float start, float end, FloatCallback onCallOnFrame,
                                           Action onFinished, SpeedFunction speed);
    static ::Routine MoveTowardsEnumerator(float start, float end, FloatCallback onCallOnFrame,
                                           Action onFinished, float speed);
    // As the constant-speed tween, in degrees along the shorter way round; the reported value
    // may leave [0, 360) on the way and lands exactly on end.
    static ::Routine MoveTowardsAngleEnumerator(float start, float end, FloatCallback onCallOnFrame,
                                                Action onFinished, float speed);

private:
    // The last act of every instance operation, and of StopRoutineManually.
    void FinishAndDestroy(const Action& callback);
    // The caller's callback wrapped in the finishing step of this runner.
    Action Finishing(Action callback);
    void Run(::Routine routine);

    // Runs `routine`, then calls `ended` with it, whether it completed or failed.
    static ::Routine Wrapped(::Routine routine, RoutineCallback ended);
    // The tween both the value and the angle builders run: equal start and end only call
    // onFinished; otherwise every step, the first inside the starting call, moves the value by
    // `step`, reports it, and on arrival in the direction of `end` reports exactly end and
    // calls onFinished.
    static ::Routine Tween(float start, float end, FloatCallback onCallOnFrame, Action onFinished,
                           std::function<float(float)> step);

    bool _isMineSceneObject = false;
    bool _autoDestruct = false;
};
