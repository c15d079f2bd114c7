/*
 * Checks how an event treats its subscriber list while raising: changes made by a handler, a
 * handler that throws, an owner that is gone, and no subscribers.
 */
#include "engine/Event.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Event, RaisesOverACopySoHandlersMayUnsubscribeThemselvesAndOthers) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the handlers because the first one captures both ids by reference; they
    // are filled in before the first raise.
    Event<int>::SubscriptionId self = 0;
    Event<int>::SubscriptionId later = 0;
    self = event.Subscribe([&](int) {
        calls.push_back("self");
        event.Unsubscribe(self);
        event.Unsubscribe(later);
        event.Subscribe([&](int) { calls.push_back("added"); });
    });
    event.Subscribe([&](int value) { calls.push_back("kept " + std::to_string(value)); });
    later = event.Subscribe([&](int) { calls.push_back("later"); });

    event.Raise(1);
    event.Raise(2);

    // In the first raise "later" is skipped although it was subscribed when the raise began, and
    // "added" waits for the second raise, where it follows "kept 2".
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "kept 1", "kept 2", "added"}));
}

TEST(Event, LogsAFailingHandlerAndStillRunsTheRest) {
    Log::Clear();
    Event<> event;
    int reached = 0;
    event.Subscribe([] { throw InvalidOperationException("handler failed"); });
    event.Subscribe([&] { ++reached; });

    event.Raise();

    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(Log::Contains("handler failed"));
}

TEST(Event, DropsASubscriptionWhoseOwnerHasBeenDestroyed) {
    World world;
    GameObject& owner = world.CreateObject("Owner");
    Event<> event;
    int calls = 0;
    event.Subscribe(owner, [&] { ++calls; });
    event.Raise();

    // The subscription was tied to this object, so the second raise leaves the count at 1.
    world.DestroyImmediate(owner);
    event.Raise();

    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(Event, DoesNothingWithoutSubscribers) {
    Event<std::string> event;
    EXPECT_NO_THROW(event.Raise("nobody listens"));
    EXPECT_FALSE(event.HasSubscribers());
}
