#include "engine/GameObject.h"
#include "engine/HookGate.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60;

using Journal = std::shared_ptr<std::vector<std::string>>;

// Notes its per-frame and GUI steps; can put its steps to sleep, wake them and park its GUI
// hook on a gate.
class Stepper : public Component {
public:
    Stepper(Journal journal, std::string tag)
        : _journal(std::move(journal)), _tag(std::move(tag)) {}

    std::function<void()> onUpdate;
    HookGate* guiGate = nullptr;

    void Sleep(FrameHook hook) { SleepHook(hook); }
    void Wake(FrameHook hook) { WakeHook(hook); }

protected:
    // Every frame.
    void Update() override {
        _journal->push_back(_tag + ".Update");
        if (onUpdate)
            onUpdate();
    }
    // Every GUI pass while it has a gate and the gate is open.
    void OnGUI() override {
        if (!guiGate)
            return;
        if (!*guiGate) {
            guiGate->Park(*this, FrameHook::Gui);
            return;
        }
        _journal->push_back(_tag + ".OnGUI");
    }

private:
    Journal _journal;
    std::string _tag;
};

class FrameWalkTest : public ::testing::Test {
protected:
    Handle<Stepper> Make(const std::string& tag) {
        return world.CreateObject(tag).AddComponent<Stepper>(journal, tag);
    }
    std::vector<std::string> Frame() {
        journal->clear();
        world.RunFrame(FRAME);
        return *journal;
    }

    World world;
    Journal journal = std::make_shared<std::vector<std::string>>();
};

using Steps = std::vector<std::string>;

} // namespace

// A component that left the walk while disabled and is enabled again during the walk is stepped
// in that walk when it comes later in creation order, as if it had never left; one that comes
// earlier waits for the next frame.
TEST_F(FrameWalkTest, AComponentEnabledDuringTheWalkIsSteppedInCreationOrder) {
    Handle<Stepper> early = Make("early");
    Handle<Stepper> trigger = Make("trigger");
    Handle<Stepper> late = Make("late");
    Handle<Stepper> last = Make("last");
    world.RunFrame(FRAME);
    early->SetEnabled(false);
    late->Object().SetActive(false);
    EXPECT_EQ(Frame(), (Steps{"trigger.Update", "last.Update"}));

    trigger->onUpdate = [&] {
        early->SetEnabled(true);
        late->Object().SetActive(true);
        trigger->onUpdate = nullptr;
    };
    EXPECT_EQ(Frame(), (Steps{"trigger.Update", "late.Update", "last.Update"}));
    EXPECT_EQ(Frame(), (Steps{"early.Update", "trigger.Update", "late.Update", "last.Update"}));
}

TEST_F(FrameWalkTest, ADisabledOrDestroyedComponentIsNotSteppedLaterInTheSameWalk) {
    Handle<Stepper> first = Make("first");
    Handle<Stepper> disabled = Make("disabled");
    Handle<Stepper> destroyed = Make("destroyed");
    world.RunFrame(FRAME);
    first->onUpdate = [&] {
        disabled->SetEnabled(false);
        world.DestroyImmediate(destroyed->Object());
        first->onUpdate = nullptr;
    };
    EXPECT_EQ(Frame(), (Steps{"first.Update"}));
    EXPECT_EQ(Frame(), (Steps{"first.Update"}));
}

TEST_F(FrameWalkTest, ASleepingHookIsSkippedUntilWokenAndAWakeDuringTheWalkKeepsTheOrder) {
    Handle<Stepper> waker = Make("waker");
    Handle<Stepper> sleeper = Make("sleeper");
    HookGate open{true};
    sleeper->guiGate = &open;
    world.RunFrame(FRAME);
    sleeper->Sleep(FrameHook::Update);
    EXPECT_EQ(Frame(), (Steps{"waker.Update", "sleeper.OnGUI"}));
    EXPECT_EQ(Frame(), (Steps{"waker.Update", "sleeper.OnGUI"}));
    waker->onUpdate = [&] { sleeper->Wake(FrameHook::Update); };
    EXPECT_EQ(Frame(), (Steps{"waker.Update", "sleeper.Update", "sleeper.OnGUI"}));
    // A hook asleep stays asleep through a disable and enable.
    sleeper->Sleep(FrameHook::Gui);
    sleeper->SetEnabled(false);
    sleeper->SetEnabled(true);
    EXPECT_EQ(Frame(), (Steps{"waker.Update", "sleeper.Update"}));
}

TEST_F(FrameWalkTest, HooksParkedOnAGateRejoinTheirWalkWhenItOpensAndDestroyedOnesDoNot) {
    HookGate gate{false};
    Handle<Stepper> a = Make("a");
    Handle<Stepper> b = Make("b");
    a->guiGate = &gate;
    b->guiGate = &gate;
    EXPECT_EQ(Frame(), (Steps{"a.Update", "b.Update"}));
    world.DestroyImmediate(b->Object());
    gate = true;
    EXPECT_EQ(Frame(), (Steps{"a.Update", "a.OnGUI"}));
    gate = false;
    EXPECT_EQ(Frame(), (Steps{"a.Update"}));
    EXPECT_EQ(Frame(), (Steps{"a.Update"}));
}

// Memory of destroyed objects is handed out again: the new occupant is a new object, and a
// handle kept from the former one reads as none.
TEST_F(FrameWalkTest, AnObjectInTheMemoryOfADestroyedOneIsNewToEveryHandle) {
    std::vector<Handle<Stepper>> former;
    std::vector<const void*> addresses;
    for (int i = 0; i < static_cast<int>(World::FREE_BATCH) * 2; ++i) {
        former.push_back(Make("former"));
        addresses.push_back(former.back().Get());
        world.Destroy(former.back()->Object());
    }
    world.RunFrame(FRAME);
    world.RunFrame(FRAME);
    journal->clear();

    Handle<Stepper> fresh;
    size_t reused = 0;
    for (int i = 0; i < 64; ++i) {
        fresh = Make("fresh");
        const auto it = std::find(addresses.begin(), addresses.end(), fresh.Get());
        if (it == addresses.end())
            continue;
        ++reused;
        const Handle<Stepper>& old = former[static_cast<size_t>(it - addresses.begin())];
        EXPECT_FALSE(old);
        EXPECT_EQ(old.Get(), nullptr);
        EXPECT_FALSE(old == fresh);
        EXPECT_TRUE(old == nullptr);
        EXPECT_THROW(old->Wake(FrameHook::Update), NullReferenceException);
        EXPECT_TRUE(fresh);
    }
    // Without the address sanitizer the pool hands the freed blocks out again.
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_GT(reused, 0u);
#endif
    world.RunFrame(FRAME);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), std::string("fresh.Update")), 64);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), std::string("former.Update")), 0);
}

TEST_F(FrameWalkTest, RootsKeepTheirOrderWhileManyLeave) {
    std::vector<GameObject*> kept;
    for (int i = 0; i < 300; ++i) {
        GameObject& root = world.CreateObject("Root" + std::to_string(i));
        if (i % 3 == 0)
            kept.push_back(&root);
    }
    for (GameObject* root : world.Roots())
        if (std::find(kept.begin(), kept.end(), root) == kept.end())
            world.DestroyImmediate(*root);
    GameObject& child = world.CreateObject("Child", kept[5]);
    child.SetParent(nullptr);
    kept.push_back(&child);
    kept[2]->SetParent(kept[0]);
    kept.erase(kept.begin() + 2);
    EXPECT_EQ(world.Roots(), kept);
    EXPECT_EQ(world.Find("Root6").Get(), kept[0]->Child(0));
    EXPECT_EQ(world.Find("Child").Get(), &child);
    EXPECT_FALSE(world.Find("Root7"));
}
