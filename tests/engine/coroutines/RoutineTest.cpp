/*
 * Drives coroutine routines frame by frame and checks when their steps run, how waits and nesting
 * resume them, and what ends them. The test routines and the Host component append entries stamped
 * with the current frame number to a shared journal, so one list shows the order of updates,
 * routine steps and GUI passes. StartRoutine runs the first step at once; RunFrames then drives
 * the later ones. The fixture holds its own share of the journal, so entries can still be checked
 * after the host has been destroyed.
 */
#include "engine/coroutines/Routine.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60;

using Journal = std::shared_ptr<std::vector<std::string>>;

// Reads the frame counter at the moment of the call, so an entry made before any frame has run
// ends in "@0".
std::string At(const std::string& what) {
    return what + "@" + std::to_string(Time::FrameCount());
}

class Host : public Component {
public:
    Journal journal;
    // Written by DestroysItsHostInItsLastStep after the component has been destroyed; no test
    // reads it.
    int marker = 0;

protected:
    // Every frame: before the routine phase of the frame.
    void Update() override { journal->push_back(At("update")); }
    // Every GUI pass: after the routine phase.
    void OnGUI() override { journal->push_back(At("gui")); }
};

// Takes the journal by value: the coroutine keeps its parameters across suspensions, so it holds
// its own share however long the caller's variable lives. Two waits make three steps; started at
// frame 1, they run at 1, 2 and 3, and the routine ends within the third.
Routine TwoFrames(Journal journal) {
    journal->push_back(At("step"));
    co_await NextFrame{};
    journal->push_back(At("step"));
    co_await NextFrame{};
    journal->push_back(At("step"));
}

// With zero frames the loop never suspends, so the routine ends within its first step. That is the
// case in which an awaiting routine must go on without losing a frame.
Routine Inner(Journal journal, int frames) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
    journal->push_back(At("inner end"));
}

Routine Outer(Journal journal, int innerFrames) {
    journal->push_back(At("outer begin"));
    Routine inner = Inner(journal, innerFrames);
    co_await inner;
    journal->push_back(At("outer resumed"));
}

// The result goes through a shared integer because the caller can't get a value back from the
// routine; the caller presets it to -1 to tell "not resumed yet" from a frame number.
Routine WaitThenMark(float seconds, std::shared_ptr<int64_t> resumedAt) {
    co_await WaitSeconds{seconds};
    *resumedAt = Time::FrameCount();
}

// Never returns, so only an outside event can end it. Each tick marks one step, and the tick count
// is one for the starting call plus one per frame survived.
Routine Forever(Journal journal) {
    for (;;) {
        journal->push_back(At("tick"));
        co_await NextFrame{};
    }
}

Routine FailsOnSecondStep(Journal journal) {
    // Suspending first moves the throw into a step resumed by RunFrame, out of the StartRoutine
    // call.
    co_await NextFrame{};
    throw InvalidOperationException("step failed");
    journal->push_back("after the throw");
}

Routine AwaitsAFailure(Journal journal) {
    Routine failing = FailsOnSecondStep(journal);
    co_await failing;
    journal->push_back(At("outer resumed"));
    co_await NextFrame{};
    journal->push_back(At("outer goes on"));
}

Routine DestroysItsHostInItsLastStep(Handle<Host> host) {
    co_await NextFrame{};
    // The raw pointer is fetched before the destruction and used after it, so the step depends on
    // the component's memory staying in place until the step returns.
    Host* raw = host.Get();
    World::Current().DestroyImmediate(raw->Object());
    raw->marker = 42;
    raw->journal->push_back("still inside the step");
}

Routine StopsItselfThenWaits(Handle<Host> host) {
    host->journal->push_back("before stop");
    // This runs in the first step, so the routine is stopped while StartRoutine is still on the
    // call stack and before the test has its handle.
    host->StopAllRoutines();
    co_await NextFrame{};
    host->journal->push_back("after stop");
}

Routine NestedDestroysHost(Handle<Host> host) {
    Routine destroying = DestroysItsHostInItsLastStep(host);
    co_await destroying;
    // Must not be reached: the host is gone once the nested step has run, and the routine's end
    // has to cover the outer level too.
    host->journal->push_back("outer after destruction");
}

class EndOfFrameProbe {
public:
    static Routine Run(Journal journal) {
        co_await EndOfFrame{};
        journal->push_back(At("end of frame"));
    }
};

class CountdownWait : public IWaitObject {
public:
    explicit CountdownWait(int polls) : _polls(polls) {}
    // Counts the polls down and ends the wait on the last one. With 3 polls it answers true, true,
    // false.
    bool KeepWaiting() override { return --_polls > 0; }

private:
    int _polls;
};

Routine WaitsFor(std::shared_ptr<IWaitObject> waitObject, std::function<bool()> condition,
                 Journal journal) {
    // Moving the parameter hands the routine's share to the wait, so the use count checked by the
    // test depends on the wait letting go of it.
    co_await WaitFor{std::move(waitObject)};
    journal->push_back(At("wait object done"));
    co_await WaitUntil{std::move(condition)};
    journal->push_back(At("condition held"));
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by all tests in the process, and one test below counts its lines
        // exactly, so each test starts with an empty one.
        Log::Clear();
        host = object.AddComponent<Host>();
        host->journal = journal;
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            world.RunFrame(FRAME);
    }

    // Declared before object, whose initializer calls it; members are initialized in declaration
    // order.
    World world;
    GameObject& object = world.CreateObject("Host");
    Handle<Host> host;
    Journal journal = std::make_shared<std::vector<std::string>>();
};

} // namespace

TEST_F(RoutineTest, RunsTheFirstStepInsideTheStartingCallAndLaterStepsAfterEveryUpdate) {
    // Starting after one finished frame gives the first step the stamp 1. Clearing the journal
    // drops that frame's own update and gui entries.
    RunFrames(1);
    journal->clear();

    host->StartRoutine(TwoFrames(journal));
    EXPECT_EQ(*journal, (std::vector<std::string>{"step@1"}));
    RunFrames(2);

    EXPECT_EQ(*journal, (std::vector<std::string>{"step@1", "update@2", "step@2", "gui@2",
                                                  "update@3", "step@3", "gui@3"}));
    EXPECT_FALSE(host->HasRunningRoutines());
}

// Both routines start at frame 0. The one with no inner frames finishes both levels there; the one
// with two inner frames ends its inner routine and resumes its outer one in frame 2, between
// update and gui.
TEST_F(RoutineTest, ResumesTheOuterRoutineInTheStepInWhichTheNestedOneEnds) {
    host->StartRoutine(Outer(journal, 2));
    host->StartRoutine(Outer(journal, 0));
    RunFrames(2);

    EXPECT_EQ(*journal,
              (std::vector<std::string>{"outer begin@0", "outer begin@0", "inner end@0",
                                        "outer resumed@0", "update@1", "gui@1", "update@2",
                                        "inner end@2", "outer resumed@2", "gui@2"}));
}

// The expected count is the first whole number of frames that covers the wait: at 0.25 s per
// frame, 2 frames give 0.5 s and 3 give 0.75 s, so 0.6 s takes 3. For 1.2 s at 1/60 s, 72 frames
// match exactly, so rounding must not add a 73rd. A wait of zero still takes one frame.
TEST_F(RoutineTest, ResumesATimedWaitInTheFirstFrameAfterItsDuration) {
    struct Case {
        float frameTime;
        float seconds;
        int64_t framesAfterStart;
    };
    const Case cases[] = {
        {1.0f / 60, 1.2f, 72}, {1.0f / 30, 1.0f, 30}, {0.1f, 1.2f, 12},
        {0.25f, 0.6f, 3},      {0.5f, 0.0f, 1},
    };
    for (const auto& c : cases) {
        World own;
        auto runner = own.CreateObject("Runner").AddComponent<Host>();
        runner->journal = journal;
        // Puts the start at frame 5, so a wait measured from time zero instead of from its start
        // would end too early.
        for (int i = 0; i < 5; ++i)
            own.RunFrame(c.frameTime);
        auto resumedAt = std::make_shared<int64_t>(-1);
        const int64_t startFrame = own.FrameCount();

        runner->StartRoutine(WaitThenMark(c.seconds, resumedAt));
        // The limit of 200 frames stops the loop if the wait never ends; resumedAt then stays -1
        // and the comparison fails.
        for (int i = 0; i < 200 && *resumedAt < 0; ++i)
            own.RunFrame(c.frameTime);

        EXPECT_EQ(*resumedAt - startFrame, c.framesAfterStart)
            << c.seconds << " s at " << c.frameTime << " s per frame";
    }
}

TEST_F(RoutineTest, ResumesAnEndOfFrameWaitAfterTheGuiPassOfTheSameFrame) {
    RunFrames(1);
    journal->clear();
    host->StartRoutine(EndOfFrameProbe::Run(journal));
    RunFrames(1);

    EXPECT_EQ(*journal, (std::vector<std::string>{"update@2", "gui@2", "end of frame@2"}));
}

// The first poll happens in the starting call at frame 0, so three polls end the wait object at
// frame 2. The condition is still false in frame 3 and turns true before frame 4.
TEST_F(RoutineTest, PollsWaitObjectsAndConditionsOncePerFrame) {
    auto flag = std::make_shared<bool>(false);
    auto waitObject = std::make_shared<CountdownWait>(3);
    host->StartRoutine(WaitsFor(
        waitObject, [flag] { return *flag; }, journal));
    RunFrames(3);
    *flag = true;
    RunFrames(1);

    std::vector<std::string> marks;
    for (const auto& line : *journal)
        if (line.find("update") == std::string::npos && line.find("gui") == std::string::npos)
            marks.push_back(line);
    EXPECT_EQ(marks, (std::vector<std::string>{"wait object done@2", "condition held@4"}));
    EXPECT_EQ(waitObject.use_count(), 1) << "the wait released its share exactly once";
}

TEST_F(RoutineTest, EndsRoutinesWithoutAnotherStepWhenTheirObjectIsDeactivatedOrDestroyed) {
    struct Case {
        const char* how;
        std::function<void(World&, Host&)> end;
    };
    const Case cases[] = {
        {"deactivate object", [](World&, Host& h) { h.Object().SetActive(false); }},
        {"deactivate parent", [](World&, Host& h) { h.Object().Parent()->SetActive(false); }},
        {"destroy component", [](World& w, Host& h) { w.DestroyImmediate(h); }},
        {"destroy object", [](World& w, Host& h) { w.DestroyImmediate(h.Object()); }},
        {"stop all", [](World&, Host& h) { h.StopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        GameObject& parent = world.CreateObject("Parent");
        auto runner = world.CreateObject("Runner", &parent).AddComponent<Host>();
        auto ticks = std::make_shared<std::vector<std::string>>();
        runner->journal = std::make_shared<std::vector<std::string>>();
        const RoutineHandle routine = runner->StartRoutine(Forever(ticks));
        RunFrames(1);
        // One tick from the starting call and one from the frame. The count must still be 2 at the
        // end.
        ASSERT_EQ(ticks->size(), 2u) << c.how;

        c.end(world, *runner);
        RunFrames(2);
        // The handle is empty after the destroying cases. In the others, object and parent are
        // both switched on again, to show that an ended routine doesn't come back with its object.
        if (runner) {
            runner->Object().SetActive(true);
            parent.SetActive(true);
            RunFrames(1);
        }

        EXPECT_EQ(ticks->size(), 2u) << c.how;
        EXPECT_FALSE(routine.IsRunning()) << c.how;
        world.DestroyImmediate(parent);
    }
}

TEST_F(RoutineTest, StopsOneRoutineByItsHandleAndLeavesTheOthersRunning) {
    auto stopped = std::make_shared<std::vector<std::string>>();
    auto kept = std::make_shared<std::vector<std::string>>();
    const RoutineHandle first = host->StartRoutine(Forever(stopped));
    const RoutineHandle second = host->StartRoutine(Forever(kept));

    host->StopRoutine(first);
    RunFrames(2);

    // The stopped routine keeps the one tick of its starting call; the other has that one plus two
    // frames.
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    EXPECT_EQ(stopped->size(), 1u);
    EXPECT_EQ(kept->size(), 3u);
}

// Routine tasks are reused once their routine has ended: a handle to the earlier routine must
// neither see the later ones as its own nor stop them.
TEST_F(RoutineTest, AHandleToAnEndedRoutineNeitherSeesNorStopsTheRoutinesStartedAfterIt) {
    const RoutineHandle ended = host->StartRoutine(TwoFrames(journal));
    RunFrames(3);
    ASSERT_FALSE(ended.IsRunning());

    auto later = std::make_shared<std::vector<std::string>>();
    std::vector<RoutineHandle> running;
    for (int i = 0; i < 4; ++i)
        running.push_back(host->StartRoutine(Forever(later)));
    EXPECT_FALSE(ended.IsRunning());
    host->StopRoutine(ended);
    RunFrames(1);

    for (const RoutineHandle& routine : running)
        EXPECT_TRUE(routine.IsRunning());
    // Four routines with two ticks each, one at the start and one in the frame; a smaller number
    // would mean the old handle had stopped one of them.
    EXPECT_EQ(later->size(), 8u);
}

TEST_F(RoutineTest, LogsAFailingStepAndResumesTheRoutineThatAwaitedIt) {
    host->StartRoutine(AwaitsAFailure(journal));
    RunFrames(2);

    EXPECT_TRUE(Log::Contains("step failed"));
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "after the throw"), 0);
    // The nested routine throws in frame 1, and the outer one resumes in that same frame as if the
    // nested one had ended normally. It then survives another wait, into frame 2.
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "outer resumed@1"), 1);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "outer goes on@2"), 1);
    EXPECT_FALSE(host->HasRunningRoutines());
}

TEST_F(RoutineTest, LetsAStepDestroyItsOwnHostAndFinishesTheStepSafely) {
    host->StartRoutine(DestroysItsHostInItsLastStep(host));
    RunFrames(3);

    EXPECT_FALSE(host);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "still inside the step"), 1);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, EndsTheWholeNestingWhenANestedStepDestroysTheHost) {
    host->StartRoutine(NestedDestroysHost(host));
    RunFrames(3);

    EXPECT_FALSE(host);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "outer after destruction"), 0);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RunsNoFurtherStepAfterARoutineStopsItself) {
    const RoutineHandle routine = host->StartRoutine(StopsItselfThenWaits(host));
    RunFrames(2);

    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "before stop"), 1);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "after stop"), 0);
}

TEST_F(RoutineTest, RefusesToStartOnAnInactiveObject) {
    object.SetActive(false);
    const RoutineHandle routine = host->StartRoutine(Forever(journal));

    EXPECT_FALSE(routine.IsRunning());
    // Forever records a tick in its first step, so an empty journal proves that not even that step
    // ran.
    EXPECT_TRUE(journal->empty());
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
}
