/*
 * Drives a small game scene on a headless backend to check what the player sees and feels while
 * dragging and dropping shapes. Each test builds the scene with both feedback components, fills
 * cells, then drags or drops a shape and steps frames. Results are read back from the world
 * itself: labels by object name, piece alphas, markers in the object tree, and vibrations from the
 * backend. The scene must be built before the board is touched, and tests that build it more than
 * once load an empty scene after each round.
 */
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "game/common/UIFactory.h"
#include "game/control/PlayFixture.h"
#include "game/layout/DragFeedback.h"
#include "game/layout/PointsFeedback.h"
#include "game/layout/ScoreFeedback.h"
#include "game/storage/DisplaySettings.h"
#include "game/storage/Haptics.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// The game scene in miniature with the drag and score feedback the game scene adds.
class PlayFeedback : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        world.SetBackend(&backend);
        world.RegisterScene("Empty", [] {});
    }
    void TearDown() override { PlayFixture::TearDown(); }

    void BuildWithFeedback(std::vector<ShapeAndProbability> table) {
        // The board and controller are handed to the feedback components when they are
        // constructed, so the play scene is built first.
        Build(std::move(table));
        world.BeginBuild();
        drag = world.CreateObject("DragFeedback").AddComponent<DragFeedback>(controller);
        GameObject& layer = UIFactory::MakeCanvas("FeedbackCanvas", -1);
        score = world.CreateObject("ScoreFeedback")
                    .AddComponent<ScoreFeedback>(board, controller, Handle<GameObject>(&layer));
        world.EndBuild();
    }

    // Row 0 and column 0 but their shared cell: a single piece on (0, 0) completes both.
    static std::vector<Coord> RowAndColumn() {
        // Seven cells of row 0 (x 1 to 7) plus seven of column 0 (y 1 to 7) make 14, leaving (0,
        // 0) free so that neither line is complete yet.
        std::vector<Coord> cells = Row();
        for (int y = 1; y < 8; ++y)
            cells.push_back({0, y});
        return cells;
    }
    static std::vector<Coord> Row() {
        std::vector<Coord> cells;
        for (int x = 1; x < 8; ++x)
            cells.push_back({x, 0});
        return cells;
    }

    // Keeps the order in which the world lists the components. Callers compare whole vectors, so a
    // surplus or misplaced label fails as well as a missing one.
    std::vector<std::string> Labels(const char* name) const {
        std::vector<std::string> texts;
        for (Text* text : world.ComponentsOfType<Text>())
            if (text->Object().Name() == name)
                texts.push_back(text->GetText());
        return texts;
    }
    // One entry per piece, so matching against a single value also proves that the shape has just
    // one piece.
    std::vector<float> Alphas(const Shape& shape) const {
        std::vector<float> alphas;
        for (const auto& piece : shape.Pieces())
            alphas.push_back(piece->ColorValue().a);
        return alphas;
    }
    int Markers() const {
        int count = 0;
        for (const auto& root : world.Roots())
            count += CountMarkers(*root);
        return count;
    }
    // Recurses through the children, so a marker counts at whatever depth it hangs. Activity is
    // not looked at: zero means no object of that name exists, not merely that none is shown.
    static int CountMarkers(const GameObject& object) {
        int count = object.Name() == DragFeedback::MARKER_NAME ? 1 : 0;
        for (const auto& child : object.Children())
            count += CountMarkers(*child);
        return count;
    }

    HeadlessBackend backend;
    Handle<DragFeedback> drag;
    Handle<ScoreFeedback> score;
};

TEST_F(PlayFeedback, TheHeldShapeTurnsSeeThroughOverASpotRedOverABlockedOneAndBackWhenLetGo) {
    BuildWithFeedback(Singles());
    FillCell({4, 4});
    // Taken before the drag so that the same shape can be recognised later, once it is back in its
    // slot.
    const Handle<Shape> shape = SlotShape(0);
    DragTo(0, {1, 1});
    EXPECT_EQ(drag->CurrentLook(), DragFeedback::Look::OverSpot);
    EXPECT_THAT(Alphas(*shape), ElementsAre(DragFeedback::OVER_SPOT_ALPHA));
    EXPECT_EQ(Markers(), 0);

    Move(PointerFor({4, 4}));
    EXPECT_EQ(drag->CurrentLook(), DragFeedback::Look::Blocked);
    EXPECT_THAT(Alphas(*shape), ElementsAre(DragFeedback::BLOCKED_ALPHA));
    EXPECT_EQ(Markers(), 1);

    // Off the board: as it looks in the tray.
    Move(Vec2{0, -7.5f});
    EXPECT_EQ(drag->CurrentLook(), DragFeedback::Look::Normal);
    EXPECT_THAT(Alphas(*shape), ElementsAre(1.0f));
    EXPECT_EQ(Markers(), 0);

    // Let go over a blocked spot: back in the tray, as it was.
    Move(PointerFor({4, 4}));
    // Releasing at the controller's current pointer position keeps the drop over the blocked cell
    // the shape was just moved to.
    Release(controller->MouseWorldPoint());
    Settle();
    ASSERT_EQ(SlotShape(0), shape);
    EXPECT_THAT(Alphas(*shape), ElementsAre(1.0f));
    EXPECT_EQ(Markers(), 0);

    // Dropped over a spot: the piece lands opaque.
    DropAt(0, {1, 1});
    Settle();
    ASSERT_TRUE(Occupied({1, 1}));
    EXPECT_FLOAT_EQ(board->Item({1, 1})->GetTile().As<Piece>()->ColorValue().a, 1.0f);
}

TEST_F(PlayFeedback, ADropRisesItsPointsAndBuzzesAClearAddsAWordFromTwoLinesOn) {
    struct Case {
        const char* name;
        std::vector<Coord> filled;
        std::vector<std::string> points;
        std::vector<std::string> words;
        std::vector<int> buzzes;
    };
    // Points follow lines, not distinct cells: a row and a column cover 15 cells but give 2 * 8 =
    // 16, as the shared corner counts for both. Two lines are felt as one vibration of double
    // length, not as two.
    const Case cases[] = {
        {"no line", {}, {"+1"}, {}, {Haptics::DROP_MILLISECONDS}},
        {"one row",
         Row(),
         {"+1", "+8"},
         {},
         {Haptics::DROP_MILLISECONDS, Haptics::LINE_MILLISECONDS}},
        {"a row and a column",
         RowAndColumn(),
         {"+1", "+16"},
         {"Double!"},
         {Haptics::DROP_MILLISECONDS, 2 * Haptics::LINE_MILLISECONDS}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWithFeedback(Singles());
        for (Coord cell : c.filled)
            FillCell(cell);
        // The backend keeps its vibrations across the cases of this loop, so the count before the
        // drop marks where this case's own begin.
        const size_t buzzed = backend.Vibrations().size();
        DropAt(0, {0, 0});
        Step(6);
        EXPECT_EQ(Labels(ScoreFeedback::POINTS_NAME), c.points);
        EXPECT_EQ(Labels("PointsTextShadow"), c.points) << "each label reads over its shadow";
        EXPECT_EQ(Labels(ScoreFeedback::WORD_NAME), c.words);
        EXPECT_EQ(
            std::vector<int>(backend.Vibrations().begin() + buzzed, backend.Vibrations().end()),
            c.buzzes);
        if (!c.words.empty()) {
            EXPECT_GT(score->ShakingUntil(), world.TimeSinceStart());
        }
        // Between frames, where the play reads the pointer, the camera is at rest.
        EXPECT_FLOAT_EQ(Camera::Main()->Object().Position().x, 0);
        EXPECT_FLOAT_EQ(Camera::Main()->Object().Position().y, 0);
        // Every label removes itself, and the camera comes back to rest.
        Step(static_cast<int>(ScoreFeedback::LABEL_SECONDS * 60) + 2);
        EXPECT_TRUE(Labels(ScoreFeedback::POINTS_NAME).empty());
        EXPECT_TRUE(Labels(ScoreFeedback::WORD_NAME).empty());
        const Vec3 eye = Camera::Main()->Object().Position();
        EXPECT_FLOAT_EQ(eye.x, 0);
        EXPECT_FLOAT_EQ(eye.y, 0);
        world.LoadSceneNow("Empty");
    }
}

// Between drops nothing floats for a while; a label of a later drop must rise all the same.
TEST_F(PlayFeedback, ALabelRisesAfterALongPauseWithNothingFloating) {
    BuildWithFeedback(Singles());
    auto labelHeight = [this] {
        for (Text* text : world.ComponentsOfType<Text>())
            if (text->Object().Name() == std::string(ScoreFeedback::POINTS_NAME) + "Shadow")
                return text->GetComponent<RectTransform>()->anchoredPosition.y;
        // Records the failure without leaving the lambda, since a fatal assertion cannot be used
        // in a function that returns a value.
        ADD_FAILURE() << "no points label";
        return 0.0f;
    };
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        // Slot 0 goes to (0, 0) and slot 1 to (5, 5), so neither drop completes a line and the
        // points label is the drop's own.
        DropAt(slot, {slot * 5, slot * 5});
        Step(2);
        const float low = labelHeight();
        Step(10);
        EXPECT_GT(labelHeight(), low);
        Step(static_cast<int>(ScoreFeedback::LABEL_SECONDS * 60) + 2);
        // A leftover label would be found by the next round's search and measured in place of the
        // new one.
        ASSERT_TRUE(Labels(ScoreFeedback::POINTS_NAME).empty());
        Step(30);
    }
}

TEST_F(PlayFeedback, LessMotionShakesAndBurstsLessAndWithoutHapticsNothingBuzzes) {
    struct Seen {
        float shake = 0;
        int shards = 0;
    };
    // Both runs sample the shake after the same number of frames, so the two amplitudes differ by
    // the motion setting and not by how far the shake has faded. The results are copied into plain
    // values before the scene is replaced.
    auto doubleClear = [this](bool lessMotion) {
        DisplaySettings::SetReduceMotion(lessMotion);
        BuildWithFeedback(Singles());
        for (Coord cell : RowAndColumn())
            FillCell(cell);
        DropAt(0, {0, 0});
        Step(6);
        EXPECT_EQ(Labels(ScoreFeedback::POINTS_NAME), (std::vector<std::string>{"+1", "+16"}));
        EXPECT_EQ(Labels(ScoreFeedback::WORD_NAME), std::vector<std::string>{"Double!"});
        Seen seen{score->ShakeAmplitude(), 0};
        for (ParticleSystem* burst : world.ComponentsOfType<ParticleSystem>())
            if (burst->Object().Name() == ScoreFeedback::BURST_NAME)
                seen.shards += burst->burstCount;
        world.LoadSceneNow("Empty");
        return seen;
    };
    // Turned off ahead of both runs, so the closing check that the backend recorded no vibration
    // covers two drops and two double clears.
    Haptics::SetIsHapticsEnable(false);
    const Seen full = doubleClear(false);
    const Seen less = doubleClear(true);
    EXPECT_GT(full.shake, 0);
    EXPECT_NEAR(less.shake, full.shake * DisplaySettings::REDUCED_MOTION_SCALE, 1e-4);
    // Only a strictly smaller shard total is required, whereas the shake must match the reduced
    // scale closely.
    EXPECT_GT(full.shards, less.shards);
    EXPECT_TRUE(backend.Vibrations().empty());
}

} // namespace
