/*
 * Checks that pooled clones are parked when destroyed and later handed out again as if newly made.
 * The tests build a world and a pool whose recipe adds a component and its parts, take a clone,
 * destroy it, run a frame that frees a batch of destroyed objects, and take again. Without that
 * frame the next take yields a fresh clone. Equal addresses show that the memory was used again,
 * while handles, field values and the hook log show whether anything of the former life comes
 * through.
 */
#include "engine/ObjectPool.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Points at a log owned by the running test; while it is null, Note drops its entries, so tests
// that don't look at hooks need no setup.
std::vector<std::string>* hookLog = nullptr;

void Note(const std::string& entry) {
    if (hookLog)
        hookLog->push_back(entry);
}

class Shard : public Component {
public:
    int hits = 0;
};

// Logs its hooks under its label; `tint` is set by the recipe, `scratch` by its life.
class Burst : public Component {
public:
    explicit Burst(std::string label) : _label(std::move(label)) {}

    Handle<Shard> shard;
    int tint = 0;
    int scratch = 0;
    // Stays -1 until Awake runs, so a missed Awake can't be mistaken for a tint of 0.
    int tintSeenAtAwake = -1;

protected:
    void Awake() override {
        // The recipe sets the tint only after adding the component, so seeing 7 here means Awake
        // waited for the whole recipe to finish.
        tintSeenAtAwake = tint;
        Note(_label + ".Awake");
    }
    void OnEnable() override { Note(_label + ".OnEnable"); }
    void Start() override { Note(_label + ".Start"); }
    void Update() override { Note(_label + ".Update"); }
    void OnDestroy() override { Note(_label + ".OnDestroy"); }

private:
    std::string _label;
};

// The label is captured by value because the recipe runs at a later Take, when the argument is
// gone.
ObjectPool<Burst> MakePool(const std::string& label = "burst") {
    return ObjectPool<Burst>("Bursts", Template<Burst>("Burst", [label](GameObject& root) {
                                 auto burst = root.AddComponent<Burst>(label);
                                 GameObject& child = root.GetWorld().CreateObject("Shard", &root);
                                 burst->shard = child.AddComponent<Shard>();
                                 burst->tint = 7;
                             }));
}

// Runs a frame in which the world frees a batch of destroyed objects: parked clones become
// ready to be used again once one has run.
void RunFrameThatFrees(World& world) {
    // Destroying a full batch of fillers reaches the limit whatever else the test has destroyed
    // before. The requests are only queued here; the frame below carries them out.
    for (size_t i = 0; i < World::FREE_BATCH; ++i) {
        GameObject& filler = world.CreateObject("Filler");
        filler.AddComponent<Shard>();
        world.Destroy(filler);
    }
    world.RunFrame(0.016f);
}

} // namespace

TEST(ObjectPool, ATakenCloneIsNewToEveryoneAndItsFormerHandlesReadNone) {
    World world;
    const auto pool = MakePool();
    GameObject& holder = world.CreateObject("Holder");
    holder.SetPosition({1, 0, 0});

    Handle<Burst> first = pool.Take({4, 5, 0}, &holder);
    Handle<GameObject> firstObject(&first->Object());
    Handle<Shard> firstShard = first->shard;
    Burst* memory = first.Get();
    // From here on the clone is changed in its fields, its child and its engine state, so that
    // anything carried over shows in the checks below.
    first->scratch = 99;
    first->tint = 3;
    first->shard->hits = 4;
    first->Object().SetName("Renamed");
    first->Object().SetLocalScale({2, 2, 1});
    first->shard->Object().SetActive(false);

    // The destruction parks the clone at once, and handles to the component, the object and the
    // child part read as none together.
    world.DestroyImmediate(first->Object());
    EXPECT_EQ(pool.Parked(), 1u);
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstObject);
    EXPECT_FALSE(firstShard);

    RunFrameThatFrees(world);
    Handle<Burst> second = pool.Take({-2, 3, 0});
    ASSERT_TRUE(second);
    EXPECT_EQ(second.Get(), memory) << "the parked clone is used again";
    EXPECT_EQ(pool.Parked(), 0u);
    // The old handles point at memory that is occupied again, yet must still read as none.
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstObject);
    EXPECT_FALSE(firstShard);
    EXPECT_NE(first, second);

    // Everything as a fresh clone holds it: the recipe's values, the constructor's defaults,
    // its own parts, the engine's state of a new object.
    EXPECT_EQ(second->scratch, 0);
    EXPECT_EQ(second->tint, 7);
    EXPECT_EQ(second->tintSeenAtAwake, 7);
    ASSERT_TRUE(second->shard);
    EXPECT_EQ(second->shard->hits, 0);
    // The shard handle has to lead to the part under this clone, not to the one known in the
    // former life.
    EXPECT_EQ(second->shard, second->Object().FindChild("Shard")->GetComponent<Shard>());
    EXPECT_TRUE(second->shard->Object().ActiveInHierarchy());
    EXPECT_EQ(second->Object().Name(), "Burst");
    // The first life was spent under the holder at x = 1; the second take names no parent, so the
    // clone is a root and its position is the world position asked for.
    EXPECT_EQ(second->Object().Parent(), nullptr);
    EXPECT_FLOAT_EQ(second->Object().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(second->Object().Position().x, -2);
    EXPECT_FLOAT_EQ(second->Object().Position().y, 3);
    EXPECT_EQ(second->Object().ChildCount(), 1u);
    EXPECT_EQ(second->Object().Components().size(), 1u);
    EXPECT_EQ(world.ComponentsOfType<Burst>().size(), 1u);
    EXPECT_EQ(world.Find("Burst"), Handle<GameObject>(&second->Object()));
}

TEST(ObjectPool, AParkedCloneWaitsForTheNextFreeAndIsNotUsedTwice) {
    World world;
    const auto pool = MakePool();
    Handle<Burst> first = pool.Take();
    Burst* memory = first.Get();
    world.DestroyImmediate(first->Object());

    // Its old entries are still in the world's lists until the next free: a fresh clone.
    Handle<Burst> fresh = pool.Take();
    // The first clone is still parked at this point, so its memory can't be the answer.
    EXPECT_NE(fresh.Get(), memory);
    EXPECT_EQ(pool.Parked(), 1u);

    RunFrameThatFrees(world);
    Handle<Burst> reused = pool.Take();
    // Only one clone was parked and the take above used it, so this one has to be made anew.
    Handle<Burst> another = pool.Take();
    EXPECT_EQ(reused.Get(), memory);
    EXPECT_NE(another.Get(), memory);
    EXPECT_TRUE(fresh && reused && another);
    EXPECT_EQ(world.ComponentsOfType<Burst>().size(), 3u);
}

TEST(ObjectPool, AUsedAgainCloneRunsItsHooksAndStepsAsANewOneWould) {
    World world;
    std::vector<std::string> log;
    // The log is a local of this test, so the pointer must be reset before the test returns.
    hookLog = &log;
    const auto pool = MakePool("old");
    Handle<Burst> first = pool.Take();
    Burst* memory = first.Get();
    world.RunFrame(0.016f);
    world.DestroyImmediate(first->Object());
    RunFrameThatFrees(world);

    // Made after the clone's first life: a new clone would step after it, and so does the
    // used-again one.
    log.clear();
    world.CreateObject("Earlier").AddComponent<Burst>("earlier");
    // This is a second pool object with the same name, and it still gets the clone parked through
    // the first. The label "new" in the log comes from its own recipe, so the component was
    // constructed again.
    Handle<Burst> second = MakePool("new").Take();
    EXPECT_EQ(second.Get(), memory);
    EXPECT_EQ(log, (std::vector<std::string>{"earlier.Awake", "earlier.OnEnable", "new.Awake",
                                             "new.OnEnable"}));
    log.clear();
    world.RunFrame(0.016f);
    world.RunFrame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"earlier.Start", "new.Start", "earlier.Update",
                                             "new.Update", "earlier.Update", "new.Update"}));
    log.clear();
    world.DestroyImmediate(second->Object());
    EXPECT_EQ(log, (std::vector<std::string>{"new.OnDestroy"}));
    hookLog = nullptr;
}

TEST(ObjectPool, EveryDestructionParksTheCloneAndRequestsOfItsFormerLifeLapse) {
    World world;
    const auto pool = MakePool();

    // Delayed, with its parent, with the scene: parked every way.
    Handle<Burst> delayed = pool.Take();
    // The five frames below add up to 0.08 s, past this delay of 0.05 s, while the first alone
    // reaches only 0.016 s.
    world.Destroy(delayed->Object(), 0.05f);
    GameObject& parent = world.CreateObject("Parent");
    Handle<Burst> child = pool.Take(&parent);
    world.Destroy(parent);
    world.RunFrame(0.016f);
    EXPECT_FALSE(child);
    EXPECT_TRUE(delayed);
    EXPECT_EQ(pool.Parked(), 1u);
    for (int i = 0; i < 4; ++i)
        world.RunFrame(0.016f);
    EXPECT_FALSE(delayed);
    EXPECT_EQ(pool.Parked(), 2u);
    // With the scene: the parked clones outlive it.
    world.RegisterScene("Next", [] {});
    // No batch has been freed yet, so this take leaves the two parked clones alone; that is why
    // the count rises to 3 instead of staying at 2.
    Handle<Burst> inScene = pool.Take();
    world.LoadSceneNow("Next");
    EXPECT_FALSE(inScene);
    EXPECT_EQ(pool.Parked(), 3u);

    // A request made in its former life does not reach the new one.
    RunFrameThatFrees(world);
    Handle<Burst> doomed = pool.Take();
    Handle<Burst> kept = pool.Take();
    Burst* memory = doomed.Get();
    // The delayed request is still pending when the next line destroys the clone, so it outlives
    // the life it was made for.
    world.Destroy(doomed->Object(), 0.1f);
    world.DestroyImmediate(doomed->Object());
    RunFrameThatFrees(world);
    Handle<Burst> reborn = pool.Take();
    // An older clone is parked as well, so this also needs the one parked last to be handed out
    // first.
    EXPECT_EQ(reborn.Get(), memory);
    // Eight frames give 0.128 s, so the old 0.1 s request would have come due by now.
    for (int i = 0; i < 8; ++i)
        world.RunFrame(0.016f);
    EXPECT_TRUE(reborn);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(doomed);
}

TEST(ObjectPool, PartsAddedSinceAreFreedAndACloneMissingAMadePartIsNotParked) {
    World world;
    const auto pool = MakePool();
    Handle<Burst> grown = pool.Take();
    grown->Object().AddComponent<Shard>();
    Handle<GameObject> extra(&world.CreateObject("Extra", &grown->Object()));
    Handle<Burst> maimed = pool.Take();
    // The recipe made this child, so the clone no longer has the parts needed to serve again.
    world.DestroyImmediate(maimed->shard->Object());

    world.DestroyImmediate(grown->Object());
    world.DestroyImmediate(maimed->Object());
    // Two clones were destroyed but only the grown one is parked.
    EXPECT_EQ(pool.Parked(), 1u);

    RunFrameThatFrees(world);
    Handle<Burst> again = pool.Take();
    // Back to the single child and single component of the recipe; the additions did not come
    // along.
    EXPECT_EQ(again->Object().ChildCount(), 1u);
    EXPECT_EQ(again->Object().Components().size(), 1u);
    EXPECT_FALSE(extra);
}

TEST(ObjectPool, ARecipeThatChangesItsPartsMakesTheRestFresh) {
    World world;
    bool withChild = true;
    // The flag is captured by reference, so changing it later alters what the same pool's recipe
    // builds.
    const ObjectPool<Burst> pool(
        "Changing", Template<Burst>("Burst", [&withChild](GameObject& root) {
            auto burst = root.AddComponent<Burst>("burst");
            if (withChild)
                burst->shard = root.GetWorld().CreateObject("Shard", &root).AddComponent<Shard>();
            else
                burst->shard = root.AddComponent<Shard>();
        }));
    world.DestroyImmediate(pool.Take()->Object());
    RunFrameThatFrees(world);

    withChild = false;
    Handle<Burst> changed = pool.Take();
    // The parked clone has a child that the recipe no longer makes; the result must follow the
    // recipe, with both components on the root.
    EXPECT_EQ(changed->Object().ChildCount(), 0u);
    EXPECT_EQ(changed->Object().Components().size(), 2u);
    EXPECT_EQ(changed->shard, changed->Object().GetComponent<Shard>());
    world.DestroyImmediate(changed->Object());
    EXPECT_EQ(pool.Parked(), 1u);
}
