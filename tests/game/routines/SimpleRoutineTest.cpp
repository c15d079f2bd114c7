/*
 * Tests the coroutines of SimpleRoutine in two ways: run directly on a plain host component, and
 * through runner components made by Create, which can destroy themselves when done. Callbacks
 * write into a shared value list and a shared journal of names, and tests compare those after
 * running a known number of frames. A routine takes its first step inside the call that starts it,
 * so many expectations count one step more than the frames run. Failures, stopping and the
 * lifetime of runners and their objects are covered along with the normal results.
 */
#include "game/routines/SimpleRoutine.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Values = std::vector<float>;
using Journal = std::shared_ptr<std::vector<std::string>>;

class Host : public Component {};

// With a count of zero it finishes in its first step. The parameters are taken by value, so the
// suspended coroutine owns its copies, and the shared journal outlives the caller's locals.
Routine Frames(int count, Journal journal, std::string name) {
    for (int i = 0; i < count; ++i)
        co_await NextFrame{};
    journal->push_back(name);
}

// Fails after `frames` frames.
Routine Failing(int frames) {
    // With zero frames the exception is thrown in the very first step.
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
    throw InvalidOperationException("inner failure");
}

// Awaits `inner`, then notes that it resumed.
Routine Awaiting(Routine inner, Journal journal) {
    // The note is written after a failed inner routine too, which is how a test sees that the
    // awaiting routine was not left hanging.
    co_await inner;
    journal->push_back("resumed");
}

// Frames of one second unless a test says otherwise; the frame time of the last frame is the
// one a routine started between frames reads in its first step.
// A move from start to end at speed and the values it reports, one a frame.
struct MoveCase {
    float start;
    float end;
    float speed;
    Values reported;
};

class SimpleRoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        // Gives the world a last frame time of 1 s, which the first step of a routine started by a
        // test then uses.
        world.RunFrame(1);
        host = world.CreateObject("Host").AddComponent<Host>();
    }

    void RunFrames(int count, float frameTime = 1) {
        for (int i = 0; i < count; ++i)
            world.RunFrame(frameTime);
    }

    SimpleRoutine::FloatCallback Record() {
        // Captures a copy of the shared pointer, so a routine still holding the callback does not
        // depend on the fixture object. Clearing the list between cases affects the same vector.
        return [values = values](float v) { values->push_back(v); };
    }
    SimpleRoutine::Action Count(const std::string& name) {
        return [journal = journal, name] { journal->push_back(name); };
    }
    long Occurrences(const std::string& name) const {
        return std::count(journal->begin(), journal->end(), name);
    }

    World world;
    Handle<Host> host;
    std::shared_ptr<Values> values = std::make_shared<Values>();
    Journal journal = std::make_shared<std::vector<std::string>>();
};

} // namespace

TEST_F(SimpleRoutineTest, TweensAtConstantSpeedAndLandsExactlyOnTheEnd) {
    // From 0 to 10 at 4 the steps give 4 and 8, and the 12 that would follow is cut to 10. A move
    // that starts at its end reports nothing but still finishes.
    const MoveCase cases[] = {
        {0, 10, 4, {4, 8, 10}},
        {10, 0, 4, {6, 2, 0}},
        {0, 1, 1, {1}},
        {2.5f, 2.5f, 3, {}},
        {-1, 1, 0.75f, {-0.25f, 0.5f, 1}},
    };
    for (const auto& c : cases) {
        values->clear();
        journal->clear();
        host->StartRoutine(SimpleRoutine::MoveTowardsEnumerator(c.start, c.end, Record(),
                                                                Count("finished"), c.speed));
        const bool finishedInStartingCall = Occurrences("finished") == 1;
        RunFrames(5);

        EXPECT_EQ(*values, c.reported) << c.start << " -> " << c.end;
        EXPECT_EQ(Occurrences("finished"), 1) << c.start << " -> " << c.end;
        // One value or none means that the first step did the whole job, so the completion must
        // already have run before any frame.
        EXPECT_EQ(finishedInStartingCall, c.reported.size() <= 1) << c.start << " -> " << c.end;
    }
}

TEST_F(SimpleRoutineTest, AsksTheSpeedFunctionWithTheValueBeforeEachMove) {
    auto asked = std::make_shared<Values>();
    // The speed equals the current value, so the value doubles: 1, 2, 4, 8, 16. The next step
    // would give 32 and is cut to 20.
    host->StartRoutine(SimpleRoutine::MoveTowardsEnumerator(1, 20, Record(), {}, [asked](float v) {
        asked->push_back(v);
        return v;
    }));
    RunFrames(5);

    EXPECT_EQ(*asked, (Values{1, 2, 4, 8, 16}));
    EXPECT_EQ(*values, (Values{2, 4, 8, 16, 20}));
}

TEST_F(SimpleRoutineTest, MovesAnAbsentSpeedFunctionAtOneUnitPerSecond) {
    host->StartRoutine(SimpleRoutine::MoveTowardsEnumerator(0, 2.5f, Record(), {},
                                                            SimpleRoutine::SpeedFunction()));
    RunFrames(4);
    EXPECT_EQ(*values, (Values{1, 2, 2.5f}));
}

TEST_F(SimpleRoutineTest, NeverArrivesWithANonPositiveSpeed) {
    host->StartRoutine(SimpleRoutine::MoveTowardsEnumerator(0, 1, Record(), Count("finished"), -1));
    RunFrames(3);
    // One value comes from the starting call and three from the frames, each further from the end,
    // so no step can arrive.
    EXPECT_EQ(*values, (Values{-1, -2, -3, -4}));
    EXPECT_EQ(Occurrences("finished"), 0);
}

TEST_F(SimpleRoutineTest, TurnsAnglesTheShorterWayRoundAndLandsOnTheEnd) {
    // From 10 to 350 the short way is 20 degrees down, through 0 to -10. That is the same
    // direction as 350 but not the same number, so the requested end is reported last. From 0 to
    // 90 the walk already ends on the number asked for, and there is no extra report. From 0 to
    // 540 only half a turn is walked, up to 180.
    const MoveCase cases[] = {
        {10, 350, 5, {5, 0, -5, -10, 350}},
        {350, 10, 5, {355, 360, 365, 370, 10}},
        {0, 90, 45, {45, 90}},
        {0, 540, 90, {90, 180, 540}},
        {30, 30, 1, {}},
    };
    for (const auto& c : cases) {
        values->clear();
        journal->clear();
        host->StartRoutine(SimpleRoutine::MoveTowardsAngleEnumerator(c.start, c.end, Record(),
                                                                     Count("finished"), c.speed));
        RunFrames(6);
        EXPECT_EQ(*values, c.reported) << c.start << " -> " << c.end;
        EXPECT_EQ(Occurrences("finished"), 1) << c.start << " -> " << c.end;
    }
}

TEST_F(SimpleRoutineTest, TurnsTenToThreeHundredFiftyThroughNegativeAngles) {
    host->StartRoutine(SimpleRoutine::MoveTowardsAngleEnumerator(10, 350, Record(), {}, 1));
    RunFrames(30);

    Values expected;
    // Twenty one-degree steps from 9 down to -10, followed by the end value as it was given.
    for (int v = 9; v >= -10; --v)
        expected.push_back(static_cast<float>(v));
    expected.push_back(350);
    EXPECT_EQ(*values, expected);
}

TEST_F(SimpleRoutineTest, CallsTheFrameFunctionUntilTheTestHoldsTestingFirst) {
    for (int falseSteps : {0, 3}) {
        journal->clear();
        auto steps = std::make_shared<int>(0);
        host->StartRoutine(SimpleRoutine::CallRoutineForEveryFrameEnumerator(
            [steps, falseSteps] { return (*steps)++ >= falseSteps; }, Count("frame"),
            Count("finished")));
        const long finishedInStartingCall = Occurrences("finished");
        RunFrames(5);

        EXPECT_EQ(finishedInStartingCall, falseSteps == 0 ? 1 : 0);
        EXPECT_EQ(Occurrences("frame"), falseSteps);
        EXPECT_EQ(Occurrences("finished"), 1);
        // With 3 the test is asked four times, three false and one true, and not again after
        // finishing. With 0 it is asked once and the frame function is not called at all.
        EXPECT_EQ(*steps, falseSteps + 1);
    }
}

TEST_F(SimpleRoutineTest, FailsThePerFrameCallWithoutATerminationTest) {
    auto runner = SimpleRoutine::Create(nullptr, true);
    // An empty termination test is a failure, reported in the log. Neither callback runs, and the
    // runner outlives its routine even though it was created to destroy itself.
    runner->CallRoutineForEveryFrame({}, Count("frame"), Count("finished"));
    RunFrames(2);

    EXPECT_TRUE(Log::Contains("Terminate Action important to Call this Coroutine"));
    EXPECT_TRUE(journal->empty());
    EXPECT_TRUE(runner) << "no finishing step after a failure";
    EXPECT_FALSE(runner->HasRunningRoutines());
}

TEST_F(SimpleRoutineTest, NeverCompletesADelayInsideTheStartingCall) {
    struct Case {
        float delay;
        int framesToComplete;
    };
    // Zero, negative and short delays still take one frame. At 1 s a frame, 2.5 s is first covered
    // by the third.
    const Case cases[] = {{0, 1}, {-1, 1}, {0.5f, 1}, {2, 2}, {2.5f, 3}};
    for (const auto& c : cases) {
        journal->clear();
        host->StartRoutine(SimpleRoutine::DelayEnumerator(c.delay, Count("done")));
        int frames = 0;
        // The limit of 10 frames lets a delay that does not complete fail the test rather than
        // hang it.
        while (Occurrences("done") == 0 && frames < 10) {
            RunFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToComplete) << "delay " << c.delay;
    }
}

TEST_F(SimpleRoutineTest, WaitsUntilTheConditionHoldsCompletingAtOnceWhenItAlreadyDoes) {
    auto flag = std::make_shared<bool>(true);
    host->StartRoutine(SimpleRoutine::WaitUntilEnumerator([flag] { return *flag; }, Count("now")));
    // Checked before any frame, so the condition must have been tested in the starting call.
    EXPECT_EQ(Occurrences("now"), 1);

    *flag = false;
    host->StartRoutine(
        SimpleRoutine::WaitUntilEnumerator([flag] { return *flag; }, Count("later")));
    RunFrames(2);
    EXPECT_EQ(Occurrences("later"), 0);
    *flag = true;
    RunFrames(1);
    EXPECT_EQ(Occurrences("later"), 1);
}

TEST_F(SimpleRoutineTest, ApproachesOneAndCompletesOnlyWhenTheValueReachesIt) {
    // Replaces the one-second frame time from SetUp, which the routine's first step would
    // otherwise use.
    RunFrames(1, 1.0f / 60);
    // A target above 1 lets the value cross 1 after a limited number of steps. The crossing is
    // reported as exactly 1, once, and completes the routine.
    host->StartRoutine(
        SimpleRoutine::LerpNormalizedEnumerator(Record(), Count("done"), 5, 0, 1.1f));
    RunFrames(200, 1.0f / 60);

    ASSERT_GE(values->size(), 3u);
    EXPECT_TRUE(std::is_sorted(values->begin(), values->end()));
    EXPECT_LT((*values)[0], 1);
    EXPECT_EQ(values->back(), 1);
    EXPECT_EQ(std::count(values->begin(), values->end(), 1.0f), 1);
    EXPECT_EQ(Occurrences("done"), 1);

    values->clear();
    // A target of 0.5 is approached but 1 is not reached, so the routine is still running after
    // 600 frames without having completed.
    host->StartRoutine(
        SimpleRoutine::LerpNormalizedEnumerator(Record(), Count("half"), 5, 0, 0.5f));
    RunFrames(600, 1.0f / 60);
    EXPECT_EQ(Occurrences("half"), 0);
    EXPECT_NEAR(values->back(), 0.5f, 1e-4);
    EXPECT_TRUE(host->HasRunningRoutines());
}

TEST_F(SimpleRoutineTest, ReachesATargetOfExactlyOneOnlyWhenOneStepClosesTheGap) {
    // Speed 2 over a frame of 1 s covers the whole gap in one step, so the value lands on 1 within
    // the starting call.
    host->StartRoutine(
        SimpleRoutine::LerpNormalizedEnumerator(Record(), Count("done"), 2, 0.25f, 1));
    EXPECT_EQ(*values, (Values{1}));
    EXPECT_EQ(Occurrences("done"), 1);
}

TEST_F(SimpleRoutineTest, WaitsAfterEveryRoutineOfASequenceTheLastIncluded) {
    std::vector<Routine> routines;
    routines.push_back(Frames(1, journal, "a"));
    routines.push_back(Frames(0, journal, "b"));
    routines.push_back(Frames(2, journal, "c"));
    host->StartRoutine(SimpleRoutine::MergeSequence(std::move(routines), Count("done"), 0.5f));

    // a ends at 0.5 s; b ends as it starts after the first wait, at 1 s; c starts after the
    // second wait at 1.5 s and ends two frames later at 2.5 s; the third wait ends at 3 s.
    const size_t entriesAfterFrame[] = {1, 2, 2, 2, 3, 4, 4};
    // Entry i is the journal size at (i + 1) × 0.5 s: index 4 is 2.5 s, when c has just been added
    // as the third entry. The last entry checks that nothing follows the completion.
    for (size_t frame = 0; frame < std::size(entriesAfterFrame); ++frame) {
        RunFrames(1, 0.5f);
        EXPECT_EQ(journal->size(), entriesAfterFrame[frame]) << "frame " << frame + 1;
    }
    EXPECT_EQ(*journal, (std::vector<std::string>{"a", "b", "c", "done"}));
}

TEST_F(SimpleRoutineTest, CompletesAnEmptySequenceOrParallelMergeInsideTheStartingCall) {
    // With no routine in the list there is nothing to wait after, so the 0.5 s pause must not
    // delay the completion.
    host->StartRoutine(SimpleRoutine::MergeSequence({}, Count("sequence"), 0.5f));
    host->StartRoutine(SimpleRoutine::MergeParallel({}, host, {}, Count("parallel")));

    EXPECT_EQ(*journal, (std::vector<std::string>{"sequence", "parallel"}));
    EXPECT_FALSE(host->HasRunningRoutines());
}

TEST_F(SimpleRoutineTest, ReportsEachParallelRoutineInListOrderWhenAllEndInTheirFirstStep) {
    std::vector<Routine> routines;
    std::vector<void*> order;
    for (const char* name : {"x", "y", "z"}) {
        routines.push_back(Frames(0, journal, name));
        // The coroutine's address serves as its identity. It is noted before the list is moved
        // away and compared with what the callback receives.
        order.push_back(routines.back().RawHandle().address());
    }
    auto ended = std::make_shared<std::vector<void*>>();
    host->StartRoutine(SimpleRoutine::MergeParallel(
        std::move(routines), host,
        [ended](const Routine& routine) { ended->push_back(routine.RawHandle().address()); },
        Count("all")));

    EXPECT_EQ(*ended, order);
    EXPECT_EQ(*journal, (std::vector<std::string>{"x", "y", "z", "all"}));
}

TEST_F(SimpleRoutineTest, RunsParallelRoutinesOnTheTargetSoStoppingTheMergeLeavesThemRunning) {
    GameObject& other = world.CreateObject("Target");
    auto target = other.AddComponent<Host>();
    std::vector<Routine> routines;
    routines.push_back(Frames(1, journal, "short"));
    routines.push_back(Frames(3, journal, "long"));
    // The merge runs on the host while its two routines run on the target's component, which
    // therefore has running routines at once.
    host->StartRoutine(SimpleRoutine::MergeParallel(std::move(routines), target, {}, Count("all")));
    EXPECT_TRUE(target->HasRunningRoutines());

    RunFrames(2);
    EXPECT_EQ(*journal, (std::vector<std::string>{"short"}));
    // The third frame ends the longer routine, and the completion follows once both are done.
    RunFrames(2);
    EXPECT_EQ(*journal, (std::vector<std::string>{"short", "long", "all"}));

    journal->clear();
    // A moved-from vector has an unspecified content, so it is cleared before being filled again.
    routines.clear();
    routines.push_back(Frames(2, journal, "orphan"));
    host->StartRoutine(SimpleRoutine::MergeParallel(std::move(routines), target, {}, Count("all")));
    // Stops only the waiting merge. The routine on the target still finishes, but nobody is left
    // to call the completion.
    host->StopAllRoutines();
    RunFrames(3);
    EXPECT_EQ(*journal, (std::vector<std::string>{"orphan"}));
}

TEST_F(SimpleRoutineTest, RunsAWrappedRoutineThenItsCompletion) {
    host->StartRoutine(
        SimpleRoutine::RoutineEnumerator(Frames(2, journal, "inner"), Count("done")));
    RunFrames(1);
    EXPECT_TRUE(journal->empty());
    // The completion runs in the same frame in which the inner routine ends, with no frame in
    // between.
    RunFrames(1);
    EXPECT_EQ(*journal, (std::vector<std::string>{"inner", "done"}));
}

// A routine that fails inside a composition: the composition ends without its completion (a
// failure is never reported as success) and a routine awaiting the composition resumes. The
// failure is logged once.
TEST_F(SimpleRoutineTest, ACompositionOfAFailedRoutineEndsWithoutItsCompletion) {
    struct Case {
        const char* name;
        std::function<Routine(Journal)> build;
    };
    const Case cases[] = {
        {"wrapped",
         [this](Journal) { return SimpleRoutine::RoutineEnumerator(Failing(1), Count("done")); }},
        {"sequence",
         [this](Journal j) {
             std::vector<Routine> list;
             list.push_back(Frames(1, j, "first"));
             // Placed in the middle to show that an earlier success does not count as completion
             // and that the routine after the failure is not started.
             list.push_back(Failing(1));
             list.push_back(Frames(1, j, "third"));
             return SimpleRoutine::MergeSequence(std::move(list), Count("done"), 0.5f);
         }},
        {"parallel",
         [this](Journal j) {
             std::vector<Routine> list;
             list.push_back(Frames(2, j, "first"));
             // Fails in the first frame while the other routine still has a frame to go.
             list.push_back(Failing(1));
             return SimpleRoutine::MergeParallel(
                 std::move(list), host, [j](const Routine&) { j->push_back("single"); },
                 Count("done"));
         }},
        {"tween",
         [this](Journal) {
             return SimpleRoutine::MoveTowardsEnumerator(
                 0, 1, [](float) { throw InvalidOperationException("inner failure"); },
                 Count("done"), 0.25f);
         }},
        {"nested compositions",
         [this](Journal) {
             std::vector<Routine> list;
             // Fails in its first step, two levels deep, so the failure has to pass through the
             // wrapper and then the sequence.
             list.push_back(SimpleRoutine::RoutineEnumerator(Failing(0), nullptr));
             return SimpleRoutine::MergeSequence(std::move(list), Count("done"), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        journal->clear();
        // Awaiting the composition from outside shows that it really ended: a routine stuck on it
        // would not write its note.
        host->StartRoutine(Awaiting(c.build(journal), journal));
        RunFrames(6);
        EXPECT_EQ(Occurrences("done"), 0);
        EXPECT_EQ(Occurrences("third"), 0);
        EXPECT_EQ(Occurrences("resumed"), 1);
        // The failing routine must not be reported as ended. Whether the successful one is
        // reported is left open, hence at most one rather than exactly one.
        EXPECT_LE(Occurrences("single"), 1);
        // One entry in total, so the failure is not logged again by each level it passes through.
        EXPECT_EQ(Log::Take().size(), 1u);
        EXPECT_FALSE(host->HasRunningRoutines());
    }
}

TEST_F(SimpleRoutineTest, ARunnerWhoseRoutineFailsCallsNoCompletion) {
    auto runner = SimpleRoutine::Create(nullptr, false);
    runner->Routine(Failing(1), Count("done"));
    RunFrames(2);
    EXPECT_EQ(Occurrences("done"), 0);
    EXPECT_TRUE(Log::Contains("inner failure"));
    EXPECT_FALSE(runner->HasRunningRoutines());
}

TEST_F(SimpleRoutineTest, MakesItsOwnObjectWhenGivenNoneAndLeavesNothingBehindWithAutoDestruct) {
    GameObject& dead = world.CreateObject("Dead");
    // Gives a handle to an object that no longer exists, which Create must treat just like an
    // empty handle.
    Handle<GameObject> deadHandle = &dead;
    world.DestroyImmediate(dead);

    for (Handle<GameObject> none : {Handle<GameObject>(), deadHandle}) {
        journal->clear();
        auto runner = SimpleRoutine::Create(none, true);
        ASSERT_TRUE(runner);
        EXPECT_TRUE(runner->IsMineSceneObject());
        EXPECT_EQ(runner->Object().Name(), "SimpleRoutine");
        // The runner made this object itself, so when it destroys itself the object must go too.
        // The handle lets the test observe that.
        Handle<GameObject> carrier = &runner->Object();

        runner->MoveTowards(0.0f, 2.0f, Record(), Count("finished"), 1.0f);
        RunFrames(3);

        EXPECT_EQ(Occurrences("finished"), 1);
        EXPECT_FALSE(runner);
        EXPECT_FALSE(carrier);
        EXPECT_FALSE(world.Find("SimpleRoutine"));
    }
}

TEST_F(SimpleRoutineTest, AttachesToAGivenObjectAndDestroysOnlyItselfOrNothing) {
    for (bool autoDestruct : {true, false}) {
        journal->clear();
        GameObject& carrier = world.CreateObject("Carrier");
        auto first = SimpleRoutine::Create(&carrier, autoDestruct);
        // Asking twice on one object must give two separate runners, so that one finishing does
        // not end the work of the other.
        auto second = SimpleRoutine::Create(&carrier, autoDestruct);
        EXPECT_NE(first, second);
        EXPECT_FALSE(first->IsMineSceneObject());
        EXPECT_EQ(first->AutoDestruct(), autoDestruct);

        first->Delay(1, Count("first"));
        RunFrames(1);
        EXPECT_EQ(Occurrences("first"), 1);
        // Only the runner that finished is affected: it is gone with auto-destruct and kept
        // without. The second runner and the object survive in both cases.
        EXPECT_EQ(static_cast<bool>(first), !autoDestruct);
        EXPECT_TRUE(second);
        EXPECT_TRUE(carrier.IsAlive());

        if (first) {
            // A runner without auto-destruct can take new work after it has finished.
            first->Delay(1, Count("reused"));
            RunFrames(1);
            EXPECT_EQ(Occurrences("reused"), 1);
        }
        world.DestroyImmediate(carrier);
    }
}

TEST_F(SimpleRoutineTest, StopsManuallyWithoutAnyCompletion) {
    for (bool autoDestruct : {true, false}) {
        journal->clear();
        GameObject& carrier = world.CreateObject("Carrier");
        auto runner = SimpleRoutine::Create(&carrier, autoDestruct);
        runner->Delay(1, Count("delay"));
        runner->WaitUntil([] { return false; }, Count("wait"));

        // Ends both pending operations together. The delay would have completed in the next frame,
        // so an empty journal shows that it was cancelled.
        runner->StopRoutineManually();
        RunFrames(2);

        EXPECT_TRUE(journal->empty());
        EXPECT_EQ(static_cast<bool>(runner), !autoDestruct);
        EXPECT_TRUE(carrier.IsAlive());
        world.DestroyImmediate(carrier);
    }
}

TEST_F(SimpleRoutineTest, EndsEveryOtherOperationOfTheRunnerWhenTheFirstFinishes) {
    auto runner = SimpleRoutine::Create(nullptr, true);
    // The delay of 1 s ends first and its finishing step destroys the runner. That takes the 2 s
    // delay and the very slow interpolation with it, and neither completion is called.
    runner->Delay(1, Count("short"));
    runner->Delay(2, Count("long"));
    runner->LerpNormalized(Record(), Count("lerp"), 0.01f, 0, 2);
    RunFrames(3);

    EXPECT_EQ(*journal, (std::vector<std::string>{"short"}));
    EXPECT_FALSE(runner);
}

TEST_F(SimpleRoutineTest, RunsEachOperationsFinishingStepOnceOnAReusableRunner) {
    auto runner = SimpleRoutine::Create(nullptr, false);
    auto flag = std::make_shared<bool>(false);
    runner->CallRoutineForEveryFrame([flag] { return *flag; }, {}, Count("every frame"));
    runner->WaitUntil([flag] { return *flag; }, Count("wait"));
    runner->Routine(Frames(1, journal, "inner"), Count("routine"));
    // Speed 10 covers the 10 degrees in the first step, so this completion is journalled before
    // any frame, ahead of operations started earlier.
    runner->MoveTowardsAngle(0, 10, {}, Count("angle"), 10);
    // Half a unit in the starting call and half in the first frame, so it finishes last among the
    // operations that end in that frame.
    runner->MoveTowards(0.0f, 1.0f, {}, Count("speed function"),
                        SimpleRoutine::SpeedFunction([](float) { return 0.5f; }));
    *flag = true;
    RunFrames(3);

    // After the angle, the others finish in the order in which they were started. The wrapped
    // routine writes its own name just before its completion does.
    EXPECT_EQ(*journal, (std::vector<std::string>{"angle", "every frame", "wait", "inner",
                                                  "routine", "speed function"}));
    EXPECT_TRUE(runner);
    EXPECT_FALSE(runner->HasRunningRoutines());
}

TEST_F(SimpleRoutineTest, TweensAPointAlongTheSegmentAtTheGivenSpeed) {
    auto runner = SimpleRoutine::Create(nullptr, true);
    auto points = std::make_shared<std::vector<Vec3>>();
    const Vec3 start{0.1f, 0.2f, 0};
    const Vec3 end{0.4f, 0.6f, 0};
    // The segment is 0.5 long (0.3 across, 0.4 up), so speed 0.2 gives points at 0.2 and 0.4 and
    // then the exact end in place of 0.6.
    runner->MoveTowards(
        start, end, [points](Vec3 p) { points->push_back(p); }, Count("done"), 0.2f);
    RunFrames(4);

    ASSERT_EQ(points->size(), 3u);
    EXPECT_NEAR(Vec3::Distance((*points)[0], start), 0.2f, 1e-5);
    EXPECT_NEAR(Vec3::Distance((*points)[1], start), 0.4f, 1e-5);
    EXPECT_EQ(points->back(), end);
    EXPECT_EQ(Occurrences("done"), 1);
    EXPECT_FALSE(runner);

    points->clear();
    auto still = SimpleRoutine::Create(nullptr, true);
    still->MoveTowards(
        end, end, [points](Vec3 p) { points->push_back(p); }, Count("same"), 1.0f);
    // Unlike the float tween, a point that is already at its end is reported once before
    // completing.
    EXPECT_EQ(*points, (std::vector<Vec3>{end}));
    EXPECT_EQ(Occurrences("same"), 1);

    // Also when it starts in a frame of no time (a paused game).
    RunFrames(1, 0);
    points->clear();
    auto paused = SimpleRoutine::Create(nullptr, true);
    paused->MoveTowards(
        end, end, [points](Vec3 p) { points->push_back(p); }, Count("paused"), 1.0f);
    // With a zero frame time no distance can be covered, yet a move with nothing left to cover
    // must still finish in the starting call.
    EXPECT_EQ(*points, (std::vector<Vec3>{end}));
    EXPECT_EQ(Occurrences("paused"), 1);
}

TEST_F(SimpleRoutineTest, TurnsARotationByNormalisedInterpolationEndingOnTheTarget) {
    auto runner = SimpleRoutine::Create(nullptr, true);
    auto rotations = std::make_shared<std::vector<Quat>>();
    const Quat start = Quat::AboutZ(0);
    const Quat end = Quat::AboutZ(90);
    runner->MoveTowards(
        start, end, [rotations](Quat q) { rotations->push_back(q); }, Count("done"), 0.25f);
    RunFrames(4);

    // The speed is a fraction of the turn per second: 0.25, 0.5 and 0.75, then the end. One
    // rotation comes from the starting call and three from frames.
    ASSERT_EQ(rotations->size(), 4u);
    for (const Quat& q : *rotations)
        EXPECT_NEAR(Quat::Dot(q, q), 1, 1e-5);
    const Quat half = (*rotations)[1];
    // Halfway from 0 to 90 degrees is 45, and a quaternion's z holds the sine of half the angle:
    // 22.5 degrees, or pi / 8.
    EXPECT_NEAR(half.z, std::sin(3.14159265f / 8), 1e-5);
    EXPECT_EQ(rotations->back(), end);
    EXPECT_EQ(Occurrences("done"), 1);
}

TEST_F(SimpleRoutineTest, LetsARunnerDestroyItselfFromItsOwnLastStep) {
    auto runner = SimpleRoutine::Create(nullptr, true);
    // The captured handle does not keep the runner alive. It must still be valid inside the
    // callback, since destruction comes after the completion, and be empty once the frame is over.
    runner->Routine(Frames(1, journal, "inner"), [runner, journal = journal] {
        journal->push_back(runner ? "runner alive in callback" : "runner gone");
    });
    RunFrames(1);
    EXPECT_EQ(*journal, (std::vector<std::string>{"inner", "runner alive in callback"}));
    EXPECT_FALSE(runner);
    RunFrames(1);
    // A further frame checks that the destroyed runner left no routine behind in the world's
    // scheduler.
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}
