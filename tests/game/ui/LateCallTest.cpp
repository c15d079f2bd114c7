/*
 * Checks a watcher that evaluates a condition once when called and then once a frame, and runs a
 * callback when it holds. Created without a host, the watcher lives on an object of its own and
 * takes it along when it ends; on a host it removes just itself. The fixture's counters record how
 * often the condition ran and the callback fired, while handles show whether the watcher still
 * exists.
 */
#include "game/ui/LateCall.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace {

constexpr float FRAME = 1.0f / 60;

class LateCallTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    // A condition that holds from the `due`-th evaluation on and counts its evaluations.
    LateCall::Condition HoldsAt(int due) {
        // Counts before comparing: with due at 3, the first two evaluations return false and the
        // third returns true.
        return [this, due] { return ++evaluations >= due; };
    }

    World world;
    int evaluations = 0;
    int finished = 0;
};

TEST_F(LateCallTest, WithoutAHostMakesItsOwnObjectThatGoesWhenTheCallCompletes) {
    auto watcher = LateCall::Create(nullptr);
    EXPECT_TRUE(watcher->IsMineSceneObject());
    EXPECT_EQ(watcher->Object().Name(), "LateCall");
    watcher->Call(HoldsAt(3), [this] { ++finished; });
    // Call makes the first evaluation itself, so a condition due at the third is met in the second
    // frame.
    EXPECT_EQ(evaluations, 1);
    world.RunFrame(FRAME);
    EXPECT_EQ(finished, 0);
    world.RunFrame(FRAME);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(world.Find("LateCall"));
    EXPECT_FALSE(watcher);
}

TEST_F(LateCallTest, OnAHostRemovesOnlyItselfAndEachCreateAddsAnother) {
    GameObject& host = world.CreateObject("Host");
    auto first = LateCall::Create(Handle<GameObject>(&host));
    auto second = LateCall::Create(Handle<GameObject>(&host));
    EXPECT_FALSE(first->IsMineSceneObject());
    EXPECT_EQ(host.GetComponents<LateCall>().size(), 2u);
    first->Call(HoldsAt(2), [this] { ++finished; });
    world.RunFrame(FRAME);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(first);
    // The second watcher has no call pending, and the end of the first leaves it in place.
    EXPECT_TRUE(second);
    EXPECT_TRUE(host.IsAlive());
    EXPECT_FALSE(world.Find("LateCall"));
}

TEST_F(LateCallTest, ConditionThatHoldsAtOnceFinishesInsideTheCall) {
    auto watcher = LateCall::Create(nullptr);
    watcher->Call(HoldsAt(1), [this] { ++finished; });
    EXPECT_EQ(finished, 1);
    // The callback has already run here; the frame is for the removal of the watcher's object.
    world.RunFrame(FRAME);
    EXPECT_FALSE(world.Find("LateCall"));
}

TEST_F(LateCallTest, CancelStopsCheckingAndNeverCompletes) {
    auto watcher = LateCall::Create(nullptr);
    watcher->Call(HoldsAt(3), [this] { ++finished; });
    watcher->Cancel();
    // Two more frames would have met the condition, so five are enough to show that checking has
    // stopped.
    for (int i = 0; i < 5; ++i)
        world.RunFrame(FRAME);
    EXPECT_EQ(evaluations, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(world.Find("LateCall"));
}

TEST_F(LateCallTest, AbsentConditionEndsAtOnceAndTheWatcherStays) {
    auto watcher = LateCall::Create(nullptr);
    watcher->Call(nullptr, [this] { ++finished; });
    world.RunFrame(FRAME);
    EXPECT_EQ(finished, 0);
    // Without a condition nothing completes, and completion is what removes a watcher, so this one
    // remains and can be seen to have no routine running.
    EXPECT_TRUE(watcher);
    EXPECT_FALSE(watcher->HasRunningRoutines());
}

TEST_F(LateCallTest, SwitchedOffWithACallPendingItRemovesItselfWithoutCompleting) {
    GameObject& host = world.CreateObject("Host");
    auto watcher = LateCall::Create(Handle<GameObject>(&host));
    watcher->Call(HoldsAt(3), [this] { ++finished; });
    // Due at the third evaluation, the call has had one, so it is still pending when the host goes
    // inactive. Switching the host back on must not resume it.
    host.SetActive(false);
    world.RunFrame(FRAME);
    host.SetActive(true);
    world.RunFrame(FRAME);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(watcher);
}

} // namespace
