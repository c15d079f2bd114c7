/*
 * Exercises a wait object that subscribes to an event by name, keeps the arguments of the first
 * raise and lets a routine resume. The fixture supplies an emitter whose events have differing
 * parameter lists, a host for routines and a shared `resumed` flag. Tests construct a wait, raise
 * the event directly, and then inspect the wait or start a coroutine that sets the flag after it.
 * Construction order matters: a raise is caught only if the wait already exists.
 */
#include "game/routines/WaitUntilEvent.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/routines/INamedEvents.h"
#include "game/routines/NamedEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60;

class Emitter : public INamedEvents {
public:
    Event<> Pinged;
    Event<int> Scored;
    Event<int, std::string> Named;
    Event<int, float, bool> Measured;
    Event<Emitter&> Touched;

    // A wait finds an event by the string given here, and its template arguments must fit the
    // parameters of the event registered under it.
    Emitter() {
        _events.Add("Pinged", Pinged);
        _events.Add("Scored", Scored);
        _events.Add("Named", Named);
        _events.Add("Measured", Measured);
        _events.Add("Touched", Touched);
    }
    NamedEvents& Events() override { return _events; }

private:
    NamedEvents _events;
};

class Host : public Component {};

// The parameters are taken by value so that the coroutine owns them while suspended; references
// could dangle once the caller's expression has ended.
Routine ResumeAfter(std::shared_ptr<IWaitObject> wait, std::shared_ptr<bool> resumed) {
    co_await WaitFor{std::move(wait)};
    *resumed = true;
}

Routine ResumeAfterRoutine(Routine wait, std::shared_ptr<bool> resumed) {
    co_await std::move(wait);
    *resumed = true;
}

class WaitUntilEventTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    World world;
    Emitter emitter;
    // Members are initialised in declaration order, so `world` has to stay above this line.
    Host& host = *world.CreateObject("Host").AddComponent<Host>();
    std::shared_ptr<bool> resumed = std::make_shared<bool>(false);
};

TEST_F(WaitUntilEventTest, CatchesAnEventFiredBeforeAnyRoutineWaits) {
    auto wait = std::make_shared<WaitUntilEvent<>>(emitter, "Pinged");
    auto waitEnumerated = std::make_shared<WaitUntilEvent<int>>(emitter, "Scored");
    emitter.Pinged.Raise();
    emitter.Scored.Raise(4);

    // The wait has already completed, so the routine passes the await inside StartRoutine and the
    // flag is set without running a frame.
    host.StartRoutine(ResumeAfter(wait, resumed));
    EXPECT_TRUE(*resumed);

    auto resumedToo = std::make_shared<bool>(false);
    host.StartRoutine(ResumeAfterRoutine(waitEnumerated->AsEnumerator(), resumedToo));
    EXPECT_TRUE(*resumedToo);
}

TEST_F(WaitUntilEventTest, ResumesTheWaitingRoutineInTheFrameAfterTheEvent) {
    auto wait = std::make_shared<WaitUntilEvent<>>(emitter, "Pinged");
    host.StartRoutine(ResumeAfter(wait, resumed));
    world.RunFrame(FRAME);
    EXPECT_FALSE(*resumed);
    EXPECT_TRUE(wait->KeepWaiting());

    emitter.Pinged.Raise();
    // The wait completes during the raise itself, but the routine that awaits it resumes only when
    // the next frame runs.
    EXPECT_TRUE(wait->IsCompleted());
    EXPECT_FALSE(wait->KeepWaiting());
    world.RunFrame(FRAME);
    EXPECT_TRUE(*resumed);
}

TEST_F(WaitUntilEventTest, HandlesOnlyTheFirstRaiseAndKeepsItsArguments) {
    int calls = 0;
    WaitUntilEvent<int, std::string> wait(emitter, "Named", [&](int, std::string) { ++calls; });
    emitter.Named.Raise(1, "first");
    emitter.Named.Raise(2, "second");

    // The first raise also ends the subscription, so the second one neither calls the callback nor
    // replaces (1, "first").
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(wait.Result().has_value());
    EXPECT_EQ(*wait.Result(), std::make_tuple(1, std::string("first")));
    EXPECT_FALSE(emitter.Named.HasSubscribers());
}

TEST_F(WaitUntilEventTest, CallsTheCallbackBeforeSettingResultAndCompleting) {
    std::unique_ptr<WaitUntilEvent<int>> wait;
    std::vector<std::string> seen;
    // The callback reads `wait` through the captured pointer, which is still null during
    // construction. That works because the callback runs only on a raise, after the assignment.
    wait = std::make_unique<WaitUntilEvent<int>>(emitter, "Scored", [&](int value) {
        seen.push_back("value " + std::to_string(value));
        seen.push_back(wait->Result() ? "result set" : "no result");
        seen.push_back(wait->IsCompleted() ? "completed" : "waiting");
    });
    emitter.Scored.Raise(7);

    // The callback sees its own argument but no result yet, so code in it must use the argument
    // rather than Result.
    EXPECT_EQ(seen, (std::vector<std::string>{"value 7", "no result", "waiting"}));
    EXPECT_EQ(std::get<0>(*wait->Result()), 7);
    EXPECT_TRUE(wait->IsCompleted());
}

TEST_F(WaitUntilEventTest, ACallbackMayDestroyItsOwnWait) {
    std::unique_ptr<WaitUntilEvent<int>> wait;
    int received = 0;
    wait = std::make_unique<WaitUntilEvent<int>>(emitter, "Scored", [&](int value) {
        // The value is stored before the reset, so the callback uses none of its captures after
        // the wait that was given it is gone.
        received = value;
        wait.reset();
    });
    emitter.Scored.Raise(5);
    emitter.Scored.Raise(6);

    EXPECT_EQ(received, 5);
    EXPECT_FALSE(wait);
    EXPECT_FALSE(emitter.Scored.HasSubscribers());
}

TEST_F(WaitUntilEventTest, CapturesThreeValuesAndReferencesAsPointers) {
    WaitUntilEvent<int, float, bool> measured(emitter, "Measured");
    // An event parameter of type Emitter& is waited on as Emitter*. The result holds the address,
    // not a copy, so it is useful only while the emitter lives.
    WaitUntilEvent<Emitter*> touched(emitter, "Touched");
    emitter.Measured.Raise(3, 0.5f, true);
    emitter.Touched.Raise(emitter);

    EXPECT_EQ(*measured.Result(), std::make_tuple(3, 0.5f, true));
    EXPECT_EQ(std::get<0>(*touched.Result()), &emitter);
}

TEST_F(WaitUntilEventTest, RejectsAnUnknownEventOrParametersThatDoNotMatch) {
    // Types have to match exactly and in order: even int to float, which the language would
    // convert, is refused.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"no such event", [&] { WaitUntilEvent<> wait(emitter, "Missing"); }},
        {"arguments for an event without any",
         [&] { WaitUntilEvent<int> wait(emitter, "Pinged"); }},
        {"no arguments for an event with one", [&] { WaitUntilEvent<> wait(emitter, "Scored"); }},
        {"another type", [&] { WaitUntilEvent<float> wait(emitter, "Scored"); }},
        {"the right types in the wrong order",
         [&] { WaitUntilEvent<std::string, int> wait(emitter, "Named"); }},
        {"a reference waited on by value", [&] { WaitUntilEvent<int> wait(emitter, "Touched"); }},
    };
    for (const auto& [name, construct] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(construct(), ArgumentException);
    }
    // A constructor that throws never runs its destructor, so a subscription made before the check
    // would be left behind here.
    EXPECT_FALSE(emitter.Pinged.HasSubscribers());
    EXPECT_FALSE(emitter.Scored.HasSubscribers());
    EXPECT_FALSE(emitter.Named.HasSubscribers());
    EXPECT_FALSE(emitter.Touched.HasSubscribers());
}

TEST_F(WaitUntilEventTest, LetsGoOfItsTargetWhenDestroyedFirstAndSurvivesATargetGoneFirst) {
    {
        WaitUntilEvent<int> wait(emitter, "Scored");
        EXPECT_TRUE(emitter.Scored.HasSubscribers());
    }
    EXPECT_FALSE(emitter.Scored.HasSubscribers());

    auto shortLived = std::make_unique<Emitter>();
    auto wait = std::make_unique<WaitUntilEvent<>>(*shortLived, "Pinged");
    // The target goes first, so the wait's destructor must cope with an event that no longer
    // exists. There is no value to compare afterwards; getting through both resets is the result.
    shortLived.reset();
    wait.reset();
    SUCCEED();
}

TEST(NamedEvents, RejectsASecondEventUnderTheSameName) {
    Event<> first;
    Event<int> second;
    NamedEvents events;
    events.Add("Changed", first);
    // The name alone decides, even though the two events differ in type, and the refused call
    // leaves the first entry in place.
    EXPECT_THROW(events.Add("Changed", second), ArgumentException);
    EXPECT_EQ(events.All().size(), 1u);
}

} // namespace
