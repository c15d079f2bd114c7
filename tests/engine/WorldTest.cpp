/*
 * Exercises the world's object life cycle: hook order, per-frame and fixed steps, destruction,
 * activation, transforms and component lookup. Most tests add recorder components that write their
 * hooks into a journal shared with the fixture, run frames of a chosen length, and compare the
 * journal with an exact sequence. Callbacks on the recorders let a test change the world from
 * inside a hook, where order matters most. Creating a component outside a build writes its
 * creation hooks at once, so tests interested only in later steps clear the journal first.
 */
#include "engine/World.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60;

using Journal = std::shared_ptr<std::vector<std::string>>;

// Writes "<tag>.<hook>" into a shared journal for every hook the engine calls.
class Recorder : public Component {
public:
    Recorder(Journal journal, std::string tag)
        : _journal(std::move(journal)), _tag(std::move(tag)) {}

    // Optional callbacks, run inside the matching hook. They may be left empty, and each hook
    // checks before calling, since calling an empty std::function throws.
    std::function<void()> onEnable;
    std::function<void()> onUpdate;
    std::function<void()> onGui;
    std::function<void()> onDestroy;

protected:
    // When created.
    void Awake() override { Note("Awake"); }
    // Each time it becomes enabled.
    void OnEnable() override {
        // The entry is written before the callback runs, so hooks set off by the callback appear
        // after it in the journal.
        Note("OnEnable");
        if (onEnable)
            onEnable();
    }
    // Each time it stops being enabled.
    void OnDisable() override { Note("OnDisable"); }
    // Once, before its first per-frame step.
    void Start() override { Note("Start"); }
    // Every frame.
    void Update() override {
        Note("Update");
        if (onUpdate)
            onUpdate();
    }
    // Every GUI pass.
    void OnGUI() override {
        // Leaves no journal entry, so the expected sequences hold no GUI lines.
        if (onGui)
            onGui();
    }
    // When destroyed.
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy)
            onDestroy();
    }

private:
    void Note(const char* hook) { _journal->push_back(_tag + "." + hook); }

    Journal _journal;
    std::string _tag;
};

// Fails in each per-frame step, to show what the world does with an exception from a hook.
class Thrower : public Component {
protected:
    // Every frame: fails.
    void Update() override { throw InvalidOperationException("update failed"); }
};

// Per-frame steps with no start hook of their own; each writes "<hook>" into its journal.
class UpdatesOnly : public Component {
public:
    explicit UpdatesOnly(Journal journal) : _journal(std::move(journal)) {}

protected:
    // Every frame.
    void Update() override { _journal->push_back("Update"); }

private:
    Journal _journal;
};

// Counterpart of UpdatesOnly for the fixed step, so the same check can be run on both kinds of
// walk.
class FixedStepsOnly : public Component {
public:
    explicit FixedStepsOnly(Journal journal) : _journal(std::move(journal)) {}

protected:
    // Every fixed step.
    void FixedUpdate() override { _journal->push_back("FixedUpdate"); }

private:
    Journal _journal;
};

// No hooks of its own.
class Plain : public Component {};

class WorldTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so lines left by an earlier test would spoil the
    // counts here.
    void SetUp() override { Log::Clear(); }

    World world;
    // Recorders hold their own share of the vector. Members are destroyed in reverse order, so
    // this pointer goes before the world does, and components still alive can go on writing.
    Journal journal = std::make_shared<std::vector<std::string>>();
};

} // namespace

TEST_F(WorldTest, RunsCreationAndEnableHooksOfABuildInTheOrderItAddedThem) {
    world.BeginBuild();
    GameObject& first = world.CreateObject("First");
    first.AddComponent<Recorder>(journal, "a");
    GameObject& second = world.CreateObject("Second");
    second.AddComponent<Recorder>(journal, "b");
    // Added to the first object after the second one got its component, which tells order of
    // addition apart from order by object.
    first.AddComponent<Recorder>(journal, "c");
    // Within a build the hooks are held back until EndBuild.
    EXPECT_TRUE(journal->empty());
    world.EndBuild();

    EXPECT_EQ(*journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                                  "c.Awake", "c.OnEnable"}));
}

TEST_F(WorldTest, StartsEveryComponentOnceBeforeAnyPerFrameStepOfItsFirstFrame) {
    world.CreateObject("A").AddComponent<Recorder>(journal, "a");
    world.CreateObject("B").AddComponent<Recorder>(journal, "b");
    journal->clear();

    world.RunFrame(FRAME);
    world.RunFrame(FRAME);

    // Both starts come before either update, and the second frame has no starts.
    EXPECT_EQ(*journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                                  "a.Update", "b.Update"}));
}

TEST_F(WorldTest, GivesAComponentCreatedDuringUpdateItsFirstStepInTheNextFrame) {
    auto spawner = world.CreateObject("Spawner").AddComponent<Recorder>(journal, "spawner");
    bool spawned = false;
    spawner->onUpdate = [&] {
        // The spawner updates in both frames; the flag keeps it to a single new component.
        if (!spawned) {
            spawned = true;
            world.CreateObject("Late").AddComponent<Recorder>(journal, "late");
        }
    };
    world.RunFrame(FRAME);
    // Drops the first frame, including the creation hooks of the late component, which ran inside
    // the spawner's update.
    journal->clear();

    world.RunFrame(FRAME);

    // The late component starts ahead of the spawner's update, though it was made during the
    // previous walk.
    EXPECT_EQ(*journal, (std::vector<std::string>{"late.Start", "spawner.Update", "late.Update"}));
}

// The first component of a type shows its world that the type has no start hook; the later
// ones must still take their first steps in the frames the first one did, whether made between
// frames or during the per-frame walk.
template <class T> void ExpectFirstStepsOfLaterComponentsUnchanged() {
    for (const bool duringUpdate : {false, true}) {
        SCOPED_TRACE(duringUpdate ? "made during the per-frame walk" : "made between frames");
        // A new world for each case, so that nothing learnt about the type in one case reaches the
        // other.
        World world;
        // The spawner writes into a journal of its own, which keeps its lines out of the compared
        // sequences.
        auto spawner = world.CreateObject("Spawner").AddComponent<Recorder>(
            std::make_shared<std::vector<std::string>>(), "spawner");
        bool spawnDue = false;
        // Adds one component of the type and returns its steps over three frames, with a bar
        // closing each frame. Each call has a new journal, so a component left from an earlier
        // call can't add to the result.
        const auto firstFrames = [&] {
            Journal journal = std::make_shared<std::vector<std::string>>();
            const auto add = [&world, journal] {
                world.CreateObject("Stepper").AddComponent<T>(journal);
            };
            spawnDue = duringUpdate;
            // The adder is copied because the callback stays on the spawner after this call
            // returns; the flag lives outside and can be taken by reference.
            spawner->onUpdate = [&spawnDue, add] {
                // Clears the flag while reading it, so only the first of the three frames adds a
                // component.
                if (std::exchange(spawnDue, false))
                    add();
            };
            if (!duringUpdate)
                add();
            for (int frame = 0; frame < 3; ++frame) {
                // One fixed step in every frame, whatever the accumulator held before.
                world.RunFrame(World::FIXED_STEP_LENGTH);
                journal->push_back("|");
            }
            return *journal;
        };
        // The first call meets the type when the world knows nothing of it, the second when it has
        // already been stepped; both must give the same frames.
        const std::vector<std::string> first = firstFrames();
        EXPECT_EQ(firstFrames(), first);
    }
}

TEST_F(WorldTest, AComponentWithoutAStartHookTakesItsFirstStepsInTheFramesItsTypesFirstDid) {
    {
        SCOPED_TRACE("per-frame step");
        ExpectFirstStepsOfLaterComponentsUnchanged<UpdatesOnly>();
    }
    {
        SCOPED_TRACE("fixed step");
        ExpectFirstStepsOfLaterComponentsUnchanged<FixedStepsOnly>();
    }
}

TEST_F(WorldTest, EnableAndDisableHooksRunEveryTimeBesideATypeWithoutThem) {
    // The plain type is enabled and disabled without its base hooks once they were seen; the
    // recorders, made before and after, still get each call.
    auto plain = world.CreateObject("Plain").AddComponent<Plain>();
    auto early = world.CreateObject("Early").AddComponent<Recorder>(journal, "early");
    // Three rounds of off and on, so the hooks are needed again after the plain type's base hooks
    // have been seen.
    for (int i = 0; i < 3; ++i)
        for (const bool enabled : {false, true}) {
            plain->SetEnabled(enabled);
            early->SetEnabled(enabled);
        }
    auto late = world.CreateObject("Late").AddComponent<Recorder>(journal, "late");
    // Goes through the object instead of the component, and must give the same pair of hooks.
    late->Object().SetActive(false);
    late->Object().SetActive(true);
    // One creation pair and three rounds give eight entries for the early recorder; the late one
    // has a creation pair and one round.
    const std::vector<std::string> expected = {
        "early.Awake",     "early.OnEnable", "early.OnDisable", "early.OnEnable",
        "early.OnDisable", "early.OnEnable", "early.OnDisable", "early.OnEnable",
        "late.Awake",      "late.OnEnable",  "late.OnDisable",  "late.OnEnable"};
    EXPECT_EQ(*journal, expected);
    EXPECT_TRUE(plain->Enabled());
}

TEST_F(WorldTest, LogsAFailingHookAndGoesOnWithTheFrame) {
    // Made first, so its exception comes before the good component's step in the walk and would
    // cut it off if it ended the frame.
    world.CreateObject("Bad").AddComponent<Thrower>();
    world.CreateObject("Good").AddComponent<Recorder>(journal, "good");

    world.RunFrame(FRAME);
    world.RunFrame(FRAME);

    EXPECT_EQ(std::count(journal->begin(), journal->end(), "good.Update"), 2);
    const auto lines = Log::Take();
    // One line for each of the two frames: a component that failed is still stepped in the next
    // frame.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "update failed");
}

TEST_F(WorldTest, DestroysAtOnceAtTheEndOfTheFrameOrAfterTheDelay) {
    GameObject& observer = world.CreateObject("Observer");
    auto watcher = observer.AddComponent<Recorder>(journal, "watcher");

    Handle<GameObject> now = &world.CreateObject("Now");
    Handle<GameObject> endOfFrame = &world.CreateObject("EndOfFrame");
    Handle<GameObject> delayed = &world.CreateObject("Delayed");
    bool aliveInGuiPass = false;
    watcher->onUpdate = [&] {
        // The requests are made once, during the update of the first frame.
        if (world.FrameCount() == 1) {
            world.DestroyImmediate(*now);
            world.Destroy(*endOfFrame);
            world.Destroy(*delayed, 0.5f);
        }
    };
    watcher->onGui = [&] {
        if (world.FrameCount() == 1)
            aliveInGuiPass = static_cast<bool>(endOfFrame);
    };

    world.RunFrame(0.1f);
    EXPECT_FALSE(now);
    EXPECT_TRUE(aliveInGuiPass);
    EXPECT_FALSE(endOfFrame);
    EXPECT_TRUE(delayed);

    // The delay of 0.5 s is five steps of 0.1 s after frame 1, so the object lives through frames
    // 2 to 5 and goes in the sixth.
    for (int frame = 2; frame <= 5; ++frame) {
        world.RunFrame(0.1f);
        EXPECT_TRUE(delayed) << "frame " << frame;
    }
    world.RunFrame(0.1f);
    EXPECT_FALSE(delayed);
}

// Requests that come due in the same frame are carried out in the order they were made, whether
// delayed or not and whatever their delays; one made by a destruction hook waits for the next
// frame.
TEST_F(WorldTest, DestroysTheRequestsDueInAFrameInTheOrderTheyWereMade) {
    GameObject& observer = world.CreateObject("Observer");
    auto watcher = observer.AddComponent<Recorder>(journal, "watcher");
    std::vector<Handle<Recorder>> doomed;
    for (const char* tag : {"a", "b", "c", "d", "e", "late"})
        doomed.push_back(world.CreateObject(tag).AddComponent<Recorder>(journal, tag));
    // Runs while the world is carrying out its requests, so it adds a request in the middle of
    // that work.
    doomed[3]->onDestroy = [&] { world.Destroy(doomed[5]->Object()); };
    watcher->onUpdate = [&] {
        if (world.FrameCount() == 1) {
            // Both this and the next delay come due in frame 3, when 0.2 s have passed since frame
            // 1. The 0.12 s one would be first by due time, but this one was asked for first.
            world.Destroy(doomed[0]->Object(), 0.18f);
            // Dereferencing the handle gives the component, so this destroys the recorder alone,
            // while the neighbouring requests destroy whole objects.
            world.Destroy(*doomed[1], 0.12f);
            world.Destroy(doomed[4]->Object(), 0.9f);
        }
        if (world.FrameCount() == 3) {
            world.Destroy(doomed[2]->Object());
            world.Destroy(*doomed[3], 0.05f);
        }
    };
    // Collects the tags of destroyed recorders from the whole journal, so each list below also
    // contains the earlier ones.
    const auto destroyed = [&] {
        std::vector<std::string> tags;
        for (const std::string& line : *journal)
            if (line.ends_with(".OnDestroy"))
                tags.push_back(line.substr(0, line.find('.')));
        return tags;
    };

    world.RunFrame(0.1f);
    world.RunFrame(0.1f);
    EXPECT_TRUE(destroyed().empty());
    world.RunFrame(0.1f);
    // The request without a delay, made in this frame, comes after the two older delayed ones.
    EXPECT_EQ(destroyed(), (std::vector<std::string>{"a", "b", "c"}));
    world.RunFrame(0.1f);
    // Component d was asked for in frame 3 with 0.05 s, so it is due in frame 4. Its hook asks for
    // the late one, which is not yet gone here.
    EXPECT_EQ(destroyed(), (std::vector<std::string>{"a", "b", "c", "d"}));
    world.RunFrame(0.1f);
    EXPECT_EQ(destroyed(), (std::vector<std::string>{"a", "b", "c", "d", "late"}));
    // Its 0.9 s have not passed after five frames.
    EXPECT_TRUE(doomed[4]);
}

TEST_F(WorldTest, TakesChildrenAndComponentsDownWithTheirObject) {
    GameObject& root = world.CreateObject("Root");
    GameObject& child = world.CreateObject("Child", &root);
    root.AddComponent<Recorder>(journal, "root");
    child.AddComponent<Recorder>(journal, "child");
    journal->clear();

    world.DestroyImmediate(root);

    // The root's component is disabled and destroyed before the child's is touched.
    EXPECT_EQ(*journal, (std::vector<std::string>{"root.OnDisable", "root.OnDestroy",
                                                  "child.OnDisable", "child.OnDestroy"}));
    EXPECT_FALSE(world.Find("Child"));
    EXPECT_TRUE(world.ComponentsOfType<Recorder>(false).empty());
}

TEST_F(WorldTest, LetsAComponentDestroyItsOwnObjectInsideItsPerFrameStep) {
    GameObject& object = world.CreateObject("Self");
    auto self = object.AddComponent<Recorder>(journal, "self");
    // A raw pointer is needed because the handle reads as none once the object is destroyed, and
    // the callback goes on using the component after that.
    Recorder* raw = self.Get();
    raw->onUpdate = [&world = world, raw] {
        world.DestroyImmediate(raw->Object());
        // Touches the object after its destruction: the memory, including the callback now
        // running, has to last until the step returns.
        raw->Object().SetName("touched after destruction");
    };

    world.RunFrame(FRAME);
    world.RunFrame(FRAME);

    EXPECT_FALSE(self);
    // Two frames ran but only the first stepped the component.
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "self.Update"), 1);
}

TEST_F(WorldTest, StopsPerFrameStepsOfDeactivatedObjectsAndStartsThemAgainOnReactivation) {
    GameObject& parent = world.CreateObject("Parent");
    GameObject& child = world.CreateObject("Child", &parent);
    child.AddComponent<Recorder>(journal, "child");
    world.RunFrame(FRAME);
    journal->clear();

    parent.SetActive(false);
    // Deactivating the parent makes the child inactive in the hierarchy but leaves the child's own
    // flag as it was.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    world.RunFrame(FRAME);
    parent.SetActive(true);
    world.RunFrame(FRAME);

    // The frame run while inactive adds nothing, and coming back brings OnEnable but no second
    // Awake or Start.
    EXPECT_EQ(*journal,
              (std::vector<std::string>{"child.OnDisable", "child.OnEnable", "child.Update"}));
}

TEST_F(WorldTest, ConvertsBetweenWorldAndLocalSpaceUnderAScaledRotatedParent) {
    GameObject& parent = world.CreateObject("Parent");
    parent.SetPosition({2, 3, 0});
    parent.SetLocalScale({2, 2, 1});
    parent.SetRotation(90);
    GameObject& child = world.CreateObject("Child", &parent);
    child.SetLocalPosition({1, 0, 0});

    // The local point (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by (2,
    // 3), which gives (2, 5).
    const Vec3 world1 = child.Position();
    EXPECT_NEAR(world1.x, 2, 1e-5);
    EXPECT_NEAR(world1.y, 5, 1e-5);

    // The way back: (0, 3) less the parent's place is (-2, 0), turned by -90 degrees it is (0, 2),
    // and divided by the scale of 2 it is (0, 1).
    child.SetPosition({0, 3, 0});
    EXPECT_NEAR(child.LocalPosition().x, 0, 1e-5);
    EXPECT_NEAR(child.LocalPosition().y, 1, 1e-5);

    const Vec3 points[] = {{0, 0, 0}, {1.5f, -2, 0}, {-3, 0.25f, 0}};
    for (const Vec3 p : points) {
        const Vec3 back = parent.InverseTransformPoint(parent.TransformPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-5) << p;
        EXPECT_NEAR(back.y, p.y, 1e-5) << p;
    }
    // The child's own scale is 1 and its own rotation 0, so both answers come from the parent.
    EXPECT_FLOAT_EQ(child.LossyScale().x, 2);
    EXPECT_FLOAT_EQ(child.Rotation(), 90);
}

TEST_F(WorldTest, KeepsTheWorldPlacementWhenReparentedUnlessAskedNotTo) {
    GameObject& parent = world.CreateObject("Parent");
    parent.SetPosition({1, 1, 0});
    parent.SetLocalScale({0.5f, 0.5f, 1});
    parent.SetRotation(-90);
    GameObject& kept = world.CreateObject("Kept");
    kept.SetPosition({3, 4, 0});
    GameObject& local = world.CreateObject("Local");
    local.SetLocalPosition({3, 4, 0});

    kept.SetParent(&parent);
    // With false the local numbers stay, so the object moves in the world: (3, 4) becomes (1.5,
    // 2), then (2, -1.5), and ends at (3, -0.5).
    local.SetParent(&parent, false);

    EXPECT_NEAR(kept.Position().x, 3, 1e-5);
    EXPECT_NEAR(kept.Position().y, 4, 1e-5);
    // To stay at 1 under a parent scaled by 0.5, the local scale has to become 2; likewise the
    // local rotation has to make up for the parent's -90 degrees.
    EXPECT_NEAR(kept.LossyScale().x, 1, 1e-6);
    EXPECT_NEAR(kept.Rotation(), 0, 1e-6);
    EXPECT_FLOAT_EQ(local.LocalPosition().x, 3);
    EXPECT_FLOAT_EQ(local.LocalPosition().y, 4);
}

// World positions are kept between changes: whatever changes a transform above an object (its
// own place, a parent's place, scale or rotation, a new parent), in whatever order and however
// often between the questions, its next answer is the one worked out from the whole chain. A
// transform version asked twice is the same only if the world transform is too.
TEST_F(WorldTest, KeepsEveryWorldPositionCurrentThroughChangesAnywhereAbove) {
    // Builds a binary tree of seven: objects 1 and 2 under the root, 3 and 4 under object 1, 5 and
    // 6 under object 2.
    std::vector<GameObject*> objects{&world.CreateObject("Root")};
    for (int i = 1; i < 7; ++i)
        objects.push_back(&world.CreateObject("Object" + std::to_string(i), objects[(i - 1) / 2]));
    // Works the position out through the parent instead of asking the object for its own, so a
    // stale kept position shows as a difference.
    const auto fromTheChain = [](const GameObject& object) {
        return object.Parent() ? object.Parent()->TransformPoint(object.LocalPosition())
                               : object.LocalPosition();
    };
    // A fixed seed repeats the same changes on each run with the same standard library, so a
    // failing step can be reached again.
    std::mt19937 random(7);
    // Gives an index from 0 to count - 1, so the count must be at least 1.
    const auto pick = [&](size_t count) {
        return std::uniform_int_distribution<size_t>(0, count - 1)(random);
    };
    const auto value = [&] { return std::uniform_real_distribution<float>(-3, 3)(random); };
    // What an object's world transform was when its version was last read.
    struct Seen {
        uint64_t version;
        Vec3 position;
        Vec3 scale;
        float rotation;
    };
    std::vector<std::optional<Seen>> seen(objects.size());
    for (int step = 0; step < 400; ++step) {
        GameObject& object = *objects[pick(objects.size())];
        switch (pick(7)) {
        case 0:
            object.SetLocalPosition({value(), value(), value()});
            break;
        case 1:
            object.SetPosition({value(), value(), 0});
            break;
        case 2:
            object.SetLocalScale({value(), value(), 1});
            break;
        case 3:
            // Values between -3 and 3 become angles from -180 to 180 degrees.
            object.SetLocalRotation(value() * 60);
            break;
        case 4:
            object.SetRotation(value() * 60);
            break;
        case 5: {
            GameObject* parent = objects[pick(objects.size())];
            // An object can't be its own parent, so picking itself makes it a root. The second
            // argument decides by chance whether the world placement is kept.
            object.SetParent(parent == &object ? nullptr : parent, pick(2) == 0);
            break;
        }
        default:
            object.SetParent(nullptr, pick(2) == 0);
            break;
        }
        // Some answers are asked for after each change, so some are kept and some are not.
        for (size_t asks = pick(4); asks > 0; --asks) {
            const GameObject& asked = *objects[pick(objects.size())];
            const Vec3 expected = fromTheChain(asked);
            const Vec3 position = asked.Position();
            // Compared exactly, without a tolerance: a kept answer has to equal the one worked out
            // now to the last bit.
            ASSERT_EQ(position.x, expected.x) << asked.Name() << " at step " << step;
            ASSERT_EQ(position.y, expected.y) << asked.Name() << " at step " << step;
            ASSERT_EQ(position.z, expected.z) << asked.Name() << " at step " << step;
        }
        for (size_t watches = pick(3); watches > 0; --watches) {
            const size_t index = pick(objects.size());
            const GameObject& watched = *objects[index];
            const Seen now{watched.TransformVersion(), fromTheChain(watched), watched.LossyScale(),
                           watched.Rotation()};
            // Only equal versions say anything. A version may change while the transform stays the
            // same, but an unchanged version with a changed transform fails.
            if (seen[index] && seen[index]->version == now.version) {
                ASSERT_EQ(seen[index]->position, now.position) << watched.Name() << " at " << step;
                ASSERT_EQ(seen[index]->scale, now.scale) << watched.Name() << " at " << step;
                ASSERT_EQ(seen[index]->rotation, now.rotation) << watched.Name() << " at " << step;
            }
            // Stored even when the version differs, so the next look compares with the latest
            // reading.
            seen[index] = now;
        }
    }
}

// Hooks run by an activation may destroy or add components and children of the objects being
// activated: the destroyed get no hooks, the added get theirs once, from their own addition.
TEST_F(WorldTest, ActivationSkipsWhatItsHooksDestroyAndStepsWhatTheyAddOnlyOnce) {
    GameObject& parent = world.CreateObject("Parent");
    auto first = parent.AddComponent<Recorder>(journal, "first");
    auto second = parent.AddComponent<Recorder>(journal, "second");
    GameObject& doomed = world.CreateObject("Doomed", &parent);
    doomed.AddComponent<Recorder>(journal, "doomedChild");
    GameObject& kept = world.CreateObject("Kept", &parent);
    kept.AddComponent<Recorder>(journal, "keptChild");
    // Deactivated before the callback is set, so the activation below is the first to run it.
    parent.SetActive(false);
    journal->clear();

    bool changed = false;
    first->onEnable = [&] {
        // Lets the changes happen once, whatever number of times the hook is called.
        if (std::exchange(changed, true))
            return;
        // The second component and the doomed child are next in line for activation when they are
        // destroyed.
        world.DestroyImmediate(*second);
        world.DestroyImmediate(doomed);
        parent.AddComponent<Recorder>(journal, "added");
    };
    parent.SetActive(true);

    // The destroyed ones get OnDestroy alone, since they had not been enabled again. The added one
    // has its hooks straight from its addition, and the kept child follows once the callback is
    // done.
    EXPECT_EQ(*journal, (std::vector<std::string>{"first.OnEnable", "second.OnDestroy",
                                                  "doomedChild.OnDestroy", "added.Awake",
                                                  "added.OnEnable", "keptChild.OnEnable"}));
}

TEST_F(WorldTest, FindsComponentsInChildrenAndParents) {
    GameObject& root = world.CreateObject("Root");
    GameObject& middle = world.CreateObject("Middle", &root);
    GameObject& leaf = world.CreateObject("Leaf", &middle);
    auto onLeaf = leaf.AddComponent<Recorder>(journal, "leaf");
    auto onRoot = root.AddComponent<Recorder>(journal, "root");

    // The middle object has no recorder of its own, so this answer comes from below it and the
    // next from above.
    EXPECT_EQ(middle.GetComponentInChildren<Recorder>(), onLeaf);
    EXPECT_EQ(middle.GetComponentInParent<Recorder>(), onRoot);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 2u);
    middle.SetActive(false);
    EXPECT_FALSE(root.GetComponentInChildren<Thrower>());
    // Deactivating the middle object hides the leaf's recorder as well, leaving the root's;
    // passing true counts inactive ones too.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
}

// A lookup by a base type answers from what it learnt about each concrete type: an answer learnt
// from one concrete type must never be given for another, whichever was asked about first.
TEST_F(WorldTest, FindsComponentsByEveryTypeTheyDeriveFrom) {
    class Shape : public Component {};
    class Round : public Shape {};
    class Ring : public Round {};
    class Square : public Shape {};
    GameObject& squareOnly = world.CreateObject("SquareOnly");
    auto lone = squareOnly.AddComponent<Square>();
    // Asked first on an object with only a Square, so a negative answer for that type is learnt
    // before a Ring turns up.
    EXPECT_FALSE(squareOnly.GetComponent<Round>());
    EXPECT_FALSE(squareOnly.GetComponent<Ring>());

    GameObject& mixed = world.CreateObject("Mixed");
    auto square = mixed.AddComponent<Square>();
    auto recorder = mixed.AddComponent<Recorder>(journal, "mixed");
    auto ring = mixed.AddComponent<Ring>();
    const GameObject& readOnly = mixed;
    // The Square comes first on this object and has to be passed over without its negative answer
    // being given to the Ring.
    EXPECT_EQ(readOnly.GetComponent<Round>(), Handle<Round>(ring.Get()));
    EXPECT_EQ(readOnly.GetComponent<const Ring>(), Handle<const Ring>(ring.Get()));
    // Both Square and Ring match here; the one added first is returned.
    EXPECT_EQ(readOnly.GetComponent<Shape>(), Handle<Shape>(square.Get()));
    EXPECT_EQ(readOnly.GetComponent<Component>(), Handle<Component>(square.Get()));
    EXPECT_FALSE(readOnly.GetComponent<Thrower>());
    EXPECT_EQ(mixed.GetComponents<Shape>(),
              (std::vector<Handle<Shape>>{Handle<Shape>(square.Get()), Handle<Shape>(ring.Get())}));
    EXPECT_EQ(mixed.GetComponents<Component>().size(), 3u);

    const auto rounds = world.ComponentsOfType<Round>(false);
    EXPECT_EQ(rounds, std::vector<Round*>{ring.Get()});
    const auto shapes = world.ComponentsOfType<Shape>(false);
    // Matches from different objects and of different concrete types come in the order they were
    // created.
    EXPECT_EQ(shapes, (std::vector<Shape*>{lone.Get(), square.Get(), ring.Get()}));
    EXPECT_EQ(recorder->As<Shape>(), nullptr);
    EXPECT_EQ(static_cast<const Component&>(*ring).As<Round>(), ring.Get());
}

// Components without a per-frame hook leave the walks, and their type is then known
// to lack it; a component that has the hook must still get its steps, even when it was inactive
// through every one of those compactions.
TEST_F(WorldTest, StepsAnInactiveComponentWithAPerFrameHookOnceItIsActivatedAfterTheWalksShrank) {
    class Silent : public Component {};
    GameObject& sleeper = world.CreateObject("Sleeper");
    // Deactivated before the recorder is added, so not even Awake runs and the journal stays empty
    // until the activation.
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>(journal, "late");
    // Many components without hooks give the walks something to drop during the frames below.
    for (int i = 0; i < 200; ++i)
        world.CreateObject("Silent").AddComponent<Silent>();
    for (int frame = 0; frame < 4; ++frame)
        world.RunFrame(FRAME);
    EXPECT_TRUE(journal->empty());

    sleeper.SetActive(true);
    world.RunFrame(FRAME);
    world.RunFrame(FRAME);
    const auto updates = std::count(journal->begin(), journal->end(), std::string("late.Update"));
    // One update for each frame after the activation: no step is lost and none is made up for the
    // frames spent inactive.
    EXPECT_EQ(updates, 2);
}
