/*
 * Follows a drop from the release of the dragged shape until the board is idle again: score
 * events, sounds, the flight onto the cells, the clearing of full lines and the bursts that it
 * leaves. A test lays pieces, drags a shape's anchor to a point and then starts the placement
 * routine, which takes the shape from the board rather than as an argument, so the drag has to
 * come first. Scores collect in a member list and sounds in a static one, and both keep growing
 * until a test clears them.
 */
#include "BoardFixture.h"

#include "engine/render/ParticleBursts.h"
#include "game/storage/DisplaySettings.h"

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class BoardPlacement : public BoardFixture {
protected:
    // The base set-up and the board have to come first, because the subscription needs a board to
    // attach to.
    void SetUp() override {
        BoardFixture::SetUp();
        BuildBoard();
        // Each event is stored by itself, so tests can check the order and number of awards and
        // not just their sum.
        board->Scored.Subscribe([this](int points) { scores.push_back(points); });
        // Drops start inside a frame, where the frame time is known.
        Step();
    }

    // Releases the dragged shape and runs the drop to its end; answers the frames it took.
    int Drop() {
        board->StartRoutine(board->HandlePlaceDragShape());
        int frames = 0;
        // The cap ends the wait after 600 frames if placing does not stop. If nothing is being
        // placed after the start, no frame is stepped and the answer is 0.
        while (board->IsPlacing() && frames < 600) {
            Step();
            ++frames;
        }
        return frames;
    }

    int PlayedCount(const std::string& clip) const {
        return static_cast<int>(std::count_if(AudioSource::Played().begin(),
                                              AudioSource::Played().end(),
                                              [&](const auto& p) { return p.clip == clip; }));
    }

    // The board's bursts; a board has one break effect holding them all.
    const ParticleBursts& Bursts() const {
        // The expectation does not stop the test by itself; at() throws on an empty list instead
        // of reading past its end.
        const auto effects = world.ComponentsOfType<DiamondBreakEffect>();
        EXPECT_EQ(effects.size(), 1u);
        return effects.at(0)->Bursts();
    }

    std::vector<int> scores;
};

TEST_F(BoardPlacement, AReleaseWithoutAMatchChangesNothing) {
    auto shape = MakeShape({{0, 0}, {1, 0}});
    // Five units to the left of column 0 there is no cell to match.
    DragAnchorTo(shape, CellPosition({0, 0}) - Vec3{5, 0, 0});
    Drop();
    EXPECT_TRUE(scores.empty());
    EXPECT_TRUE(AudioSource::Played().empty());
    // A handle tests false once its object is destroyed, so this checks that the shape survives
    // the release.
    EXPECT_TRUE(shape);
    EXPECT_EQ(board->DraggingShape(), shape);
}

// The first award is one point per piece. The second is 8 per completed line, so two lines give
// 16, and without a line there is no second event.
TEST_F(BoardPlacement, ScoresPiecesAtTheDropThenLinesTimesRWithoutBonus) {
    struct Case {
        const char* what;
        std::function<bool(int, int)> filled;
        std::vector<Coord> cells;
        Coord at;
        std::vector<int> expected;
        int lineClips;
    };
    // In the last case the two lines share (0, 0): only 15 cells clear, yet the award is 16
    // because the shared cell counts for both lines.
    const std::vector<Case> cases = {
        {"nothing completes",
         [](int, int) { return false; },
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         {3, 3},
         {4},
         0},
        {"two rows",
         [](int x, int y) { return y <= 1 && x >= 2; },
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         {0, 0},
         {4, 16},
         2},
        {"a row and a column",
         [](int x, int y) { return (x == 0 || y == 0) && !(x == 0 && y == 0); },
         {{0, 0}},
         {0, 0},
         {1, 16},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scores.clear();
        AudioSource::ClearPlayed();
        LayWhere(c.filled);
        auto shape = MakeShape(c.cells);
        DragAnchorTo(shape, CellPosition(c.at));
        Drop();
        EXPECT_EQ(scores, c.expected);
        EXPECT_EQ(PlayedCount("place"), 1);
        EXPECT_EQ(PlayedCount("line"), c.lineClips);
        // The cases share one board. The four pieces that the first case leaves at (3, 3) to (4,
        // 4) would otherwise still lie there in the next one.
        for (auto& tile : board->BoardTiles())
            if (auto piece = tile->GetTile())
                world.DestroyImmediate(piece->Object());
        Step();
    }
}

TEST_F(BoardPlacement, FliesThePiecesOntoTheirCellsGrowingToFullScale) {
    auto shape = MakeShape({{0, 0}, {1, 0}, {1, 1}}, 3);
    shape->SetPieceScale(0.9f);
    shape->SetIsFront(true);
    // A copy of the list, because the shape is gone once its pieces have landed.
    const auto pieces = shape->Pieces();
    DragAnchorTo(shape, CellPosition({4, 2}) + Vec3{0.1f, -0.1f, 0});
    board->StartRoutine(board->HandlePlaceDragShape());
    EXPECT_THAT(scores, ElementsAre(3));
    // The routine has already run its first part inside StartRoutine. One frame of 1/60 s is a
    // quarter of the 1/15 s flight, so the scale is 0.9 + 0.1 * 0.25 = 0.925.
    EXPECT_FLOAT_EQ(pieces[0]->Scale(), 0.9f + 0.1f * 0.25f);
    EXPECT_FALSE(pieces[0]->IsFront());
    int frames = 0;
    while (!pieces[0]->Holder() && frames < 10) {
        Step();
        ++frames;
    }
    // 1/15 s at 60 frames per second, give or take the frame in which the merge notices.
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);
    EXPECT_FALSE(shape);
    const Coord cells[] = {{4, 2}, {5, 2}, {5, 3}};
    for (size_t j = 0; j < pieces.size(); ++j) {
        auto cell = board->Item(cells[j]);
        EXPECT_EQ(cell->GetTile(), pieces[j]);
        EXPECT_EQ(pieces[j]->Object().Position(), cell->Object().Position());
        EXPECT_FLOAT_EQ(pieces[j]->Scale(), 1.0f);
        // The pieces have left the shape's object, so they outlive it.
        EXPECT_EQ(pieces[j]->Object().Parent(), nullptr);
    }
}

// The two lines have 8 + 8 - 1 = 15 distinct cells, hence 15 bursts, while the award still counts
// two full lines.
TEST_F(BoardPlacement, ClearsBothLinesOfASinglePieceWithOneBurstPerPieceInTheDraggedColour) {
    // The laid pieces have colour 0 and the dragged one colour 4, so texture 4 on every burst
    // shows that the dragged colour wins.
    LayWhere([](int x, int y) { return (x == 3 || y == 6) && !(x == 3 && y == 6); }, 0);
    auto single = MakeShape({{0, 0}}, 4);
    DragAnchorTo(single, CellPosition({3, 6}));
    const auto piece = single->Pieces().front();
    Drop();
    EXPECT_THAT(scores, ElementsAre(1, 16));
    EXPECT_EQ(PlayedCount("line"), 2);
    EXPECT_FALSE(piece);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(board->Item({3, i})->GetTile());
        EXPECT_FALSE(board->Item({i, 6})->GetTile());
    }
    const ParticleBursts& bursts = Bursts();
    ASSERT_EQ(bursts.Count(), 15u);
    const auto textures = BoardTemplates::DefaultBreakTextures();
    for (size_t i = 0; i < bursts.Count(); ++i) {
        ASSERT_TRUE(bursts.TextureOf(i));
        EXPECT_EQ(bursts.TextureOf(i)->Pixels(), textures[4]->Pixels());
        EXPECT_FALSE(bursts.Particles(i).empty());
    }
    // The shards are gone long before the bursts' life ends.
    for (int i = 0; i < 60; ++i)
        Step();
    // A burst stays counted after its last particle has gone.
    ASSERT_EQ(Bursts().Count(), 15u);
    for (size_t i = 0; i < bursts.Count(); ++i)
        EXPECT_TRUE(bursts.Particles(i).empty());
    // One long frame carries the bursts past their life without stepping through hundreds of short
    // ones.
    world.RunFrame(5.0f);
    Step();
    EXPECT_EQ(Bursts().Count(), 0u);
}

TEST_F(BoardPlacement, LessMotionShortensTheBurstsAndChangesNothingElse) {
    struct Outcome {
        std::vector<int> scores;
        float fastest = 0;
        float longest = 0;
        size_t bursts = 0;
    };
    // Runs the same drop from a fresh start. Bursts left by the previous run would otherwise be
    // measured again, and its scores would be compared twice.
    auto clearColumn = [this] {
        for (auto* bursts : world.ComponentsOfType<ParticleBursts>())
            bursts->Clear();
        scores.clear();
        LayWhere([](int x, int y) { return x == 2 && y != 0; });
        DragAnchorTo(MakeShape({{0, 0}}), CellPosition({2, 0}));
        Drop();
        Outcome outcome{scores};
        for (size_t i = 0; i < Bursts().Count(); ++i) {
            for (const auto& shard : Bursts().Particles(i)) {
                outcome.fastest = std::max(outcome.fastest, std::abs(shard.velocity.x));
                outcome.longest = std::max(outcome.longest, shard.lifetime);
            }
            ++outcome.bursts;
        }
        return outcome;
    };
    const Outcome full = clearColumn();
    DisplaySettings::SetReduceMotion(true);
    const Outcome reduced = clearColumn();
    EXPECT_EQ(reduced.scores, full.scores);
    EXPECT_EQ(reduced.bursts, full.bursts);
    EXPECT_GT(reduced.bursts, 0u);
    EXPECT_LE(reduced.fastest, full.fastest * DisplaySettings::REDUCED_MOTION_SCALE + 1e-4f);
    EXPECT_LE(reduced.longest, full.longest * DisplaySettings::REDUCED_MOTION_SCALE + 1e-4f);
    // The upper bounds above would also hold for shards that stand still, so this asks for some
    // motion.
    EXPECT_GT(reduced.fastest, 0.0f);
}

TEST_F(BoardPlacement, ClearsParallelLinesAtOneCellPerFrameAndLeavesTheBoardIdle) {
    LayWhere([](int x, int y) { return y <= 1 && x >= 2; });
    auto square = MakeShape({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    DragAnchorTo(square, CellPosition({0, 0}));
    board->StartRoutine(board->HandlePlaceDragShape());
    // The pieces land and the first cell of each row clears in the same frame.
    int landing = 0;
    // Waits on (1, 0) because (0, 0) is cleared in the landing frame itself and would not be seen
    // filled between two steps.
    while (!board->Item({1, 0})->GetTile() && landing++ < 10)
        Step();
    ASSERT_LT(landing, 10);
    // In frame 1 the cells at x = 0 are gone and those at x = 1 still stand; both rows advance
    // together by one x per frame.
    for (int frame = 1; frame < 8; ++frame) {
        EXPECT_FALSE(board->Item({frame - 1, 0})->GetTile()) << frame;
        EXPECT_FALSE(board->Item({frame - 1, 1})->GetTile()) << frame;
        EXPECT_TRUE(board->Item({frame, 0})->GetTile()) << frame;
        EXPECT_TRUE(board->Item({frame, 1})->GetTile()) << frame;
        Step();
    }
    int frames = 0;
    while (board->IsPlacing() && frames++ < 20)
        Step();
    EXPECT_FALSE(board->DraggingShape());
    EXPECT_FALSE(board->MatchCoordinateForDragShape());
    EXPECT_TRUE(board->MatchLines().empty());
    EXPECT_TRUE(board->ModifiedColorPieces().empty());
    for (auto& decorator : board->decoratePieces)
        EXPECT_FALSE(decorator->Shown());
    for (int x = 0; x < 8; ++x)
        EXPECT_FALSE(board->IsOccupied({x, 0}) || board->IsOccupied({x, 1})) << x;
}

TEST_F(BoardPlacement, AFlightOntoCellsTakenMeanwhileLogsOverlapShapeAndMovesNothing) {
    auto shape = MakeShape({{0, 0}, {1, 0}});
    DragAnchorTo(shape, CellPosition({2, 2}));
    const Vec3 where = shape->Pieces()[1]->Object().Position();
    // Laid after the drag frame, so the match at (2, 2) is already stored when the shape's second
    // cell gets taken.
    Lay({3, 2});
    Drop();
    EXPECT_TRUE(Log::Contains("Overlap Shape"));
    // The two points are awarded at the release, before the landing finds the taken cell.
    EXPECT_THAT(scores, ElementsAre(2));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->Pieces()[1]->Object().Position(), where);
    // Landing is all or nothing: (2, 2) was free, yet it receives no piece either.
    EXPECT_FALSE(board->Item({2, 2})->GetTile());
    EXPECT_FALSE(board->DraggingShape());
}

TEST_F(BoardPlacement, SoundIsSilentWhileSwitchedOff) {
    store.SetInt("IsSoundEnable", 0);
    LayWhere([](int x, int y) { return y == 0 && x > 0; });
    auto single = MakeShape({{0, 0}});
    DragAnchorTo(single, CellPosition({0, 0}));
    Drop();
    // The scores show that a piece was placed and a line cleared, so both clips would have been
    // due.
    EXPECT_THAT(scores, ElementsAre(1, 8));
    EXPECT_TRUE(AudioSource::Played().empty());
}
