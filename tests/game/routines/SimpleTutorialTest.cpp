/*
 * Chains tutorial steps into composites and checks the order, timing and failure of the chain. A
 * step wraps an action that receives a `done` callback; Create joins steps with a pause after
 * each, and the result is started by Execute or by a host routine running AsExecuteEnumerator.
 * Game time advances in frames that the test runs on the fixture's world. Outcomes are read from
 * the shared `executed` list, the Completed and Failed events, and whether the runner object
 * SimpleRoutine is in the world.
 */
#include "game/routines/SimpleTutorial.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class Host : public Component {};

class SimpleTutorialTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    // A step that notes its name and completes at once.
    std::shared_ptr<Tutorial> Immediate(std::string name) {
        // The name is copied into the action because the parameter is gone when the step executes;
        // `this` ties the step to the fixture's lifetime.
        return std::make_shared<SimpleTutorial>([this, name](SimpleTutorial::Done done) {
            executed.push_back(name);
            done();
        });
    }

    // Runs the composite and returns the game time at which it completed, if it did within
    // `seconds` of frames of `frame` seconds.
    std::optional<double> ExecuteAndTime(const std::shared_ptr<Tutorial>& composite, float seconds,
                                         float frame) {
        std::optional<double> completedAt;
        // Subscribing must come before Execute, since a composite can complete inside that call
        // and the event would be missed.
        composite->Completed.Subscribe([&](Tutorial&) { completedAt = world.TimeSinceStart(); });
        const double start = world.TimeSinceStart();
        composite->Execute();
        // The budget is checked before each frame, so the last one may overrun it by less than a
        // frame. A composite that completed inside Execute runs no frames here.
        while (!completedAt && world.TimeSinceStart() - start < seconds)
            world.RunFrame(frame);
        if (completedAt)
            *completedAt -= start;
        return completedAt;
    }

    World world;
    std::vector<std::string> executed;
};

TEST_F(SimpleTutorialTest, ChainsThreeImmediateStepsWithASecondAfterEachAndLeavesNoRunner) {
    auto composite = SimpleTutorial::Create({Immediate("a"), Immediate("b"), Immediate("c")}, 1);
    bool runnerGoneAtCompletion = false;
    composite->Completed.Subscribe(
        [&](Tutorial&) { runnerGoneAtCompletion = !world.Find("SimpleRoutine"); });

    const auto completedAt = ExecuteAndTime(composite, 5, 0.25f);

    ASSERT_TRUE(completedAt.has_value());
    // Three steps with a pause of 1 after each, the last included, take 3 seconds; the upper bound
    // allows one extra frame of 0.25.
    EXPECT_GE(*completedAt, 3.0);
    EXPECT_LE(*completedAt, 3.25);
    EXPECT_EQ(executed, (std::vector<std::string>{"a", "b", "c"}));
    // The runner is still in the world while Completed is raised and is gone once that frame has
    // ended.
    EXPECT_FALSE(runnerGoneAtCompletion);
    EXPECT_FALSE(world.Find("SimpleRoutine"));
}

TEST_F(SimpleTutorialTest, StartsEachStepOnlyWhenThePreviousOneHasCompleted) {
    SimpleTutorial::Done finishFirst;
    auto first = std::make_shared<SimpleTutorial>([&](SimpleTutorial::Done done) {
        executed.push_back("first");
        finishFirst = done;
    });
    auto composite = SimpleTutorial::Create({first, Immediate("second")}, 0);
    bool completed = false;
    composite->Completed.Subscribe([&](Tutorial&) { completed = true; });

    composite->Execute();
    // With a pause of 0, only the uncalled callback keeps the second step from starting in these
    // frames.
    world.RunFrame(0.5f);
    world.RunFrame(0.5f);
    EXPECT_EQ(executed, std::vector<std::string>{"first"});

    finishFirst();
    world.RunFrame(0.5f);
    EXPECT_EQ(executed, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(completed);
}

TEST_F(SimpleTutorialTest, CompletesAnEmptyCompositeInsideItsExecution) {
    for (float timeDifference : {0.0f, 1.0f}) {
        SCOPED_TRACE(timeDifference);
        // The list type is spelled out because Create also accepts a shared pointer to a list,
        // which bare empty braces could initialise too.
        auto composite = SimpleTutorial::Create(SimpleTutorial::Tutorials{}, timeDifference);
        bool completed = false;
        composite->Completed.Subscribe([&](Tutorial&) { completed = true; });
        composite->Execute();
        EXPECT_TRUE(completed);
        EXPECT_FALSE(world.Find("SimpleRoutine"));
    }
}

TEST_F(SimpleTutorialTest, RunsTheSequenceAsItStandsAtExecution) {
    auto steps = std::make_shared<SimpleTutorial::Tutorials>();
    auto composite = SimpleTutorial::Create(steps, 0);
    // Added after Create, this step runs only if the composite reads the shared list at Execute
    // instead of copying it earlier.
    steps->push_back(Immediate("added later"));

    composite->Execute();
    EXPECT_EQ(executed, std::vector<std::string>{"added later"});
}

TEST_F(SimpleTutorialTest, NestsCompositesInOrder) {
    auto inner = SimpleTutorial::Create({Immediate("inner 1"), Immediate("inner 2")}, 0.5f);
    auto outer = SimpleTutorial::Create({inner, Immediate("outer")}, 0.5f);

    const auto completedAt = ExecuteAndTime(outer, 5, 0.25f);

    ASSERT_TRUE(completedAt.has_value());
    EXPECT_EQ(executed, (std::vector<std::string>{"inner 1", "inner 2", "outer"}));
    // Inner takes 0.5 + 0.5 for its two steps; outer adds 0.5 after inner and 0.5 after its own
    // step, 2 seconds in all. The upper bound leaves room for two frames.
    EXPECT_GE(*completedAt, 2.0);
    EXPECT_LE(*completedAt, 2.5);
    EXPECT_FALSE(world.Find("SimpleRoutine"));
}

TEST_F(SimpleTutorialTest, RefusesToExecuteWithoutAnActionAndNeverCompletes) {
    SimpleTutorial empty(nullptr);
    bool completed = false;
    empty.Completed.Subscribe([&](Tutorial&) { completed = true; });
    EXPECT_THROW(empty.Execute(), InvalidOperationException);
    EXPECT_FALSE(completed);
}

// A composite (nested or not) whose step fails runs no later step and never completes; a
// routine running the composite stops waiting, and the composite's runner is gone.
TEST_F(SimpleTutorialTest, ACompositeWithAFailingStepFailsInsteadOfCompleting) {
    auto broken = std::make_shared<SimpleTutorial>(nullptr);
    // "inner" runs, 0.25 seconds pass, then `broken` fails: that ends inner before "after", and
    // outer before "outer".
    auto inner = SimpleTutorial::Create({Immediate("inner"), broken, Immediate("after")}, 0.25f);
    auto outer = SimpleTutorial::Create({inner, Immediate("outer")}, 0);
    bool completed = false;
    bool failed = false;
    outer->Completed.Subscribe([&](Tutorial&) { completed = true; });
    outer->Failed.Subscribe([&](Tutorial&) { failed = true; });
    Host& host = *world.CreateObject("Host").AddComponent<Host>();
    RoutineHandle running = host.StartRoutine(outer->AsExecuteEnumerator());
    // Twenty frames make 5 seconds, far beyond the single pause, so a step that was merely late
    // would still show up in `executed`.
    for (int frame = 0; frame < 20; ++frame)
        world.RunFrame(0.25f);

    EXPECT_EQ(executed, std::vector<std::string>{"inner"});
    EXPECT_FALSE(completed);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(running.IsRunning());
    EXPECT_FALSE(world.Find("SimpleRoutine"));
}

TEST_F(SimpleTutorialTest, EndsTheStepRoutineInItsFirstStepWhenTheStepCompletesAtOnce) {
    Host& host = *world.CreateObject("Host").AddComponent<Host>();
    auto step = Immediate("step");
    RoutineHandle running = host.StartRoutine(step->AsExecuteEnumerator());
    // StartRoutine already runs the routine up to its first real wait, so a step that completes at
    // once needs no frame.
    EXPECT_FALSE(running.IsRunning());

    SimpleTutorial::Done finish;
    auto later =
        std::make_shared<SimpleTutorial>([&](SimpleTutorial::Done done) { finish = done; });
    running = host.StartRoutine(later->AsExecuteEnumerator());
    world.RunFrame(0.5f);
    EXPECT_TRUE(running.IsRunning());
    finish();
    world.RunFrame(0.5f);
    EXPECT_FALSE(running.IsRunning());
}

} // namespace
