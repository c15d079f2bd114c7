/*
 * Exercises LevelCreator, which lays tiles end to end from a start object and keeps the strip
 * filled ahead of a moving target. A test moves the target, triggers a pass with StartCreating or
 * a world step, and compares tile positions with the created and removed events recorded by the
 * fixture. With tiles of size 2 and coverage 5, the expected numbers follow from the target's
 * position alone. Later tests cover empty selectors, unusable tiles and a handler that destroys
 * the creator in the middle of a pass.
 */
#include "game/levelcreator/LevelCreator.h"

#include "engine/Exceptions.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

class StripTile : public ICycleTile {
public:
    StripTile(int id, float size) : _id(id), _size(size) {}
    int Id() const override { return _id; }
    float Size() const override { return _size; }
    // Reads the object's transform directly, so moving the tile and moving its object are the same
    // thing.
    Vec2 Position() const override { return Object().Position().ToVec2(); }
    void SetPosition(Vec2 position) override { Object().SetPosition(Vec3{position}); }

private:
    int _id;
    float _size;
};

class FixedSelector : public LevelCreatorTemplateSelector {
public:
    // Hands out whatever template the test has set, including an empty one.
    Template<GameObject> GetSelectedTemplate() override { return tileTemplate; }
    Template<GameObject> tileTemplate;
};

Template<GameObject> TileTemplate(int id, float size) {
    return Template<GameObject>(
        "Tile", [id, size](GameObject& root) { root.AddComponent<StripTile>(id, size); });
}

class LevelCreatorTest : public testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        start = Handle<GameObject>(&world.CreateObject("Start"));
        start->SetPosition({0, 0, 0});
        target = &world.CreateObject("Target");
        selector = world.CreateObject("Selector").AddComponent<FixedSelector>();
        selector->tileTemplate = TileTemplate(7, 2);
        creator = world.CreateObject("Creator").AddComponent<LevelCreator>(Fields(true));
        // The position is read during the event, so these lists also show that a tile is already
        // in place when its creation is announced.
        creator->CreatedTile.Subscribe(
            [this](Handle<ICycleTile> tile) { created.push_back(tile->Position().y); });
        creator->RemovedTile.Subscribe(
            [this](Handle<ICycleTile> tile) { removed.push_back(tile->Position().y); });
    }

    // Coverage 5 from the start object, following the target.
    LevelCreator::EditorFields Fields(bool vertical) const {
        LevelCreator::EditorFields fields;
        fields.coverage = 5;
        fields.startPointTrans = start;
        fields.templateSelector = selector;
        fields.targetTransform = Handle<GameObject>(target);
        fields.isVerticalDirection = vertical;
        return fields;
    }

    std::vector<float> StripStarts() const {
        std::vector<float> starts;
        for (const auto& tile : creator->Tiles())
            starts.push_back(tile->Position().y);
        return starts;
    }

    void Step() { world.RunFrame(1.0f / 60); }

    World world;
    Handle<GameObject> start;
    GameObject* target = nullptr;
    Handle<FixedSelector> selector;
    Handle<LevelCreator> creator;
    std::vector<float> created;
    std::vector<float> removed;
};

} // namespace

TEST_F(LevelCreatorTest, FillsUpToCoverageAheadOfTheTargetInOnePass) {
    // The pass runs inside this call, with no frame needed. Tiles start at 0, 2 and 4; the next
    // would start at 6, beyond the coverage limit of 0 + 5.
    creator->StartCreating();

    EXPECT_EQ(created, (std::vector<float>{0, 2, 4}));
    EXPECT_EQ(StripStarts(), (std::vector<float>{0, 2, 4}));
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(creator->LevelMap(), (std::vector<int>{7, 7, 7}));
    for (const auto& tile : creator->Tiles()) {
        EXPECT_TRUE(tile->Object().ActiveSelf());
        EXPECT_EQ(tile->Object().Parent(), &creator->Object());
    }
}

TEST_F(LevelCreatorTest, CatchesUpAheadAtOnceButTrimsOneTileBehindPerPass) {
    creator->StartCreating();
    created.clear();
    target->SetPosition({0, 8, 0});

    Step();
    // With the target at 8 the limit is 13, so starts up to 12 are added in one pass.
    EXPECT_EQ(created, (std::vector<float>{6, 8, 10, 12}));
    // The tile at 0 ends at 2, which is 6 behind the target and over the coverage of 5. The tile
    // at 2 ends at 4, only 4 behind, so it stays.
    EXPECT_EQ(removed, (std::vector<float>{0}));
    EXPECT_EQ(StripStarts(), (std::vector<float>{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(creator->Object().ChildCount(), 6u) << "the removed tile is destroyed at frame end";

    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(removed, (std::vector<float>{0})) << "the tile at 2 is only 4 behind";
    EXPECT_EQ(StripStarts(), (std::vector<float>{2, 4, 6, 8, 10, 12}));
    // Three tiles from the start and four from the catch-up; removing one took nothing off the
    // map.
    EXPECT_EQ(creator->LevelMap().size(), 7u);
}

TEST_F(LevelCreatorTest, RunsAlongXWhenHorizontal) {
    start->SetPosition({1, 3, 0});
    // The large y must have no effect here: tiles advance along x from the start point and keep
    // its y of 3.
    target->SetPosition({1, 100, 0});
    auto sideways = world.CreateObject("Sideways").AddComponent<LevelCreator>(Fields(false));

    sideways->StartCreating();

    std::vector<Vec2> starts;
    for (const auto& tile : sideways->Tiles())
        starts.push_back(tile->Position());
    EXPECT_EQ(starts, (std::vector<Vec2>{{1, 3}, {3, 3}, {5, 3}}));
}

TEST_F(LevelCreatorTest, ClearLevelWhileCreatingRestartsFromTheStartPointAtTheNextPass) {
    creator->StartCreating();
    target->SetPosition({0, 8, 0});
    Step();
    created.clear();
    removed.clear();
    // A copy of the handles, because clearing empties the creator's own list and the test still
    // has to see the objects die.
    std::vector<Handle<ICycleTile>> oldTiles = creator->Tiles();

    creator->ClearLevel();
    EXPECT_TRUE(creator->Tiles().empty());
    EXPECT_TRUE(creator->IsCreating());
    EXPECT_TRUE(oldTiles.front()) << "destroyed at the end of the frame, not at once";

    // Moved back to the start so that the refill gives the same three tiles as a fresh level.
    target->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(created, (std::vector<float>{0, 2, 4}));
    EXPECT_TRUE(removed.empty());
    for (const auto& tile : oldTiles)
        EXPECT_FALSE(tile);
    EXPECT_EQ(creator->LevelMap().size(), 10u) << "the level map keeps every tile ever added";
}

TEST_F(LevelCreatorTest, StopCreatingFreezesTheStrip) {
    creator->StartCreating();
    creator->StopCreating();
    // A creator still at work would add tiles up to 12 and drop the first one in this step.
    target->SetPosition({0, 8, 0});
    Step();
    EXPECT_EQ(StripStarts(), (std::vector<float>{0, 2, 4}));
    EXPECT_TRUE(removed.empty());
}

TEST_F(LevelCreatorTest, ASelectorWithNothingToGiveEndsThePassBeforeTrimming) {
    creator->StartCreating();
    target->SetPosition({0, 8, 0});
    // The tile at 0 is due for removal at this target position, yet the pass ends when no template
    // is available and trimming is not reached.
    selector->tileTemplate = Template<GameObject>();

    Step();
    EXPECT_EQ(StripStarts(), (std::vector<float>{0, 2, 4}));
    EXPECT_TRUE(removed.empty());
}

TEST_F(LevelCreatorTest, EndsThePassOnATileWhoseSizeIsNotPositiveAndFinite) {
    // None of these sizes gives a usable start for the next tile. With 0, for instance, it would
    // start where this one does and filling would make no progress.
    const float sizes[] = {0, -1, std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::infinity()};
    for (float size : sizes) {
        creator->ClearLevel();
        selector->tileTemplate = TileTemplate(1, size);
        creator->StartCreating();
        // The bad tile itself stays in the strip; what must stop is the adding of more after it.
        EXPECT_EQ(creator->Tiles().size(), 1u) << "size " << size;
        Step();
        EXPECT_EQ(creator->Tiles().size(), 1u) << "size " << size;
    }
    int errors = 0;
    for (const LogLine& line : Log::Lines())
        if (line.level == LogLevel::Error && line.text.rfind("[levelcreator]", 0) == 0)
            ++errors;
    EXPECT_EQ(errors, 5) << "one error for each bad tile, not one for every pass";
}

TEST_F(LevelCreatorTest, RejectsATemplateWithoutATileAndLeavesNoCloneBehind) {
    // Builds an object without any tile component, so the cast fails after the clone has been
    // made. The clone must be gone by the time the exception reaches the caller.
    selector->tileTemplate = Template<GameObject>("NotATile", [](GameObject&) {});
    EXPECT_THROW(creator->StartCreating(), InvalidCastException);
    EXPECT_TRUE(creator->Tiles().empty());
    EXPECT_EQ(creator->Object().ChildCount(), 0u);
}

TEST_F(LevelCreatorTest, StopsFillingOnceACreatedTileHandlerDestroysTheCreator) {
    // Subscribed after the fixture's recorder, which still notes the tile at 0. The creator is
    // then destroyed while its own fill is running, and must not go on to the tile at 2.
    creator->CreatedTile.Subscribe(
        [this](Handle<ICycleTile>) { world.DestroyImmediate(creator->Object()); });
    creator->StartCreating();
    EXPECT_EQ(created, (std::vector<float>{0}));
    world.RunFrame(1.0f / 60);
    EXPECT_FALSE(creator);
}
