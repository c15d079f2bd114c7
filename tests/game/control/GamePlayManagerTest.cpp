/*
 * Plays whole moves through the controller with a simulated pointer: a press lifts a tray shape,
 * moves carry it, and a release either places it on the board or sends it back to its slot. Build
 * sets up the scene from a table of shapes, and the tests then press, run frames and settle before
 * they read the board, the tray and the score. Lifts, flights and line clears take several frames,
 * so what a test sees depends on how many it has run. Other tests cover presses made during a
 * placement, cancelled pointers, switching off and the end of the game.
 */
#include "PlayFixture.h"

#include "game/common/UIFactory.h"

#include <cmath>

namespace {

// Compares each axis on its own, with the tolerance included, because positions reached through
// animation and screen conversion carry rounding errors.
bool Near(Vec2 a, Vec2 b, float tolerance = 1e-3f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

} // namespace

class GamePlayManagerTest : public PlayFixture {
protected:
    // A checkerboard of pieces with the even cells free, plus (0, 1): the only place where a
    // domino fits is next to (0, 1), and once it is taken every free cell is alone.
    void FillCheckerboardWithOnePair() {
        // Fills 31 of the 32 odd cells. Neighbouring cells differ in parity, so even cells are
        // shut in except the three beside the free odd cell: (0, 0), (1, 1) and (0, 2).
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                if ((x + y) % 2 == 1 && !(x == 0 && y == 1))
                    FillCell(Coord{x, y}, 1);
    }
    // Returns the first cell that takes the shape in the order of BoardTiles, up each column from
    // the left, or nothing when it fits nowhere.
    std::optional<Coord> FirstFit(const Handle<Shape>& shape) const {
        for (const auto& tile : board->BoardTiles())
            if (board->CanPlaceShape(shape, tile->LocalCoordinate()))
                return tile->LocalCoordinate();
        return std::nullopt;
    }
    // At rest means that what a drag changes is undone: position, piece scale, slot scale and
    // layer. An empty slot reads false. The scales are compared exactly, so a return that stops
    // just short of its goal fails.
    bool RestsInSlot(int slot) const {
        const Handle<Shape> shape = SlotShape(slot);
        return shape && Near(shape->CenterPoint(), SlotPoint(slot)) &&
               shape->PieceScale() == 1.0f &&
               shape->Object().LocalScale().x ==
                   pool->Holders()[static_cast<size_t>(slot)]->ShapeScale() &&
               !shape->IsFront();
    }
};

TEST_F(GamePlayManagerTest, IgnoresPressesUntilTheGameHasStarted) {
    Build(Singles(), false);
    Press(SlotShape(0)->CenterPoint());
    EXPECT_FALSE(controller->Dragging());
    Release(SlotShape(0)->CenterPoint());

    controller->SetActive(true);
    Press(SlotShape(0)->CenterPoint());
    EXPECT_EQ(controller->DraggingShape(), SlotShape(0));
    EXPECT_EQ(board->DraggingShape(), SlotShape(0));
}

TEST_F(GamePlayManagerTest, FillsTheTrayWithShapesOfTheBoardsCellSizeWhenCreated) {
    Build(Singles());
    ASSERT_EQ(pool->Shapes().size(), 3u);
    for (const Handle<Shape>& shape : pool->Shapes())
        EXPECT_FLOAT_EQ(shape->Pieces().front()->Size(), board->TileSize());
    EXPECT_TRUE(controller->Active());
    EXPECT_EQ(level->CurrentState(), Game::LevelManager::State::Playing);
}

TEST_F(GamePlayManagerTest, LiftsTheShapeTwoUnitsAboveTheFingerAndKeepsItThereWhileDragging) {
    Build(Singles());
    const Vec2 finger = SlotShape(0)->CenterPoint();
    Press(finger);
    // Ten frames let the lift finish. The shape then has its full size, its pieces are shrunk to
    // 0.9, and its origin stays 2 units above the finger.
    Step(10);
    const Handle<Shape> shape = controller->DraggingShape();
    ASSERT_TRUE(shape);
    EXPECT_TRUE(Near(Vec2{shape->Object().Position().x, shape->Object().Position().y},
                     finger + Vec2{0, 2}));
    EXPECT_FLOAT_EQ(shape->Object().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(shape->PieceScale(), 0.9f);
    EXPECT_TRUE(shape->IsFront());

    const Vec2 moved = finger + Vec2{1.5f, 3};
    Move(moved);
    EXPECT_TRUE(
        Near(Vec2{shape->Object().Position().x, shape->Object().Position().y}, moved + Vec2{0, 2}));
}

TEST_F(GamePlayManagerTest, SendsAShapeReleasedAtOnceBackToItsSlotWithTheReturnSound) {
    Build(Singles());
    const Handle<Shape> shape = SlotShape(1);
    Press(shape->CenterPoint());
    Release(shape->CenterPoint());
    EXPECT_FALSE(controller->Dragging());
    EXPECT_FALSE(controller->Lifting());
    EXPECT_FALSE(board->DraggingShape());
    EXPECT_EQ(Plays("return"), 1);
    Settle();
    EXPECT_TRUE(RestsInSlot(1));
    EXPECT_EQ(Filled(), 0);
    EXPECT_EQ(level->Score(), 0);
}

TEST_F(GamePlayManagerTest, ReturnsAShapeThatDoesNotFitAndChangesNothing) {
    Build(Singles());
    FillCell(Coord{3, 3});
    const Handle<Shape> shape = SlotShape(0);
    DropAt(0, Coord{3, 3});
    Settle();
    EXPECT_EQ(SlotShape(0), shape);
    EXPECT_TRUE(RestsInSlot(0));
    EXPECT_EQ(Filled(), 1);
    EXPECT_EQ(level->Score(), 0);
    EXPECT_EQ(pool->Shapes().size(), 3u);
    // The fit has to be tested before anything is laid, so the board never gets as far as
    // reporting an overlap.
    EXPECT_FALSE(LogHas("Overlap Shape"));
}

TEST_F(GamePlayManagerTest, PlacesAFittingShapeScoresItAndEmptiesItsSlot) {
    Build(Singles());
    DropAt(2, Coord{5, 6});
    EXPECT_TRUE(controller->Placing());
    Settle();
    EXPECT_FALSE(controller->Placing());
    EXPECT_TRUE(Occupied(Coord{5, 6}));
    EXPECT_FALSE(SlotShape(2));
    EXPECT_EQ(level->Score(), 1);
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(), 1);
    EXPECT_EQ(Plays("drop"), 1);
}

TEST_F(GamePlayManagerTest, RefillsEverySlotBeforeTheLastShapesPlacementHasEnded) {
    Build(Singles());
    const std::vector<Handle<Shape>> first = pool->Shapes();
    DropAt(0, Coord{0, 0});
    Settle();
    DropAt(1, Coord{2, 0});
    Settle();
    DropAt(2, Coord{4, 0});
    // The third drop is still under way when the tray is read, so the refill cannot wait for the
    // placement to end.
    ASSERT_TRUE(controller->Placing());
    const std::vector<Handle<Shape>> refilled = pool->Shapes();
    ASSERT_EQ(refilled.size(), 3u);
    for (const Handle<Shape>& shape : refilled)
        EXPECT_EQ(std::find(first.begin(), first.end(), shape), first.end());
    Settle();
    EXPECT_EQ(Filled(), 3);
}

TEST_F(GamePlayManagerTest,
       APressDuringAPlacementPicksItsShapeUpTheMomentTheDropEndsAndDropsNormally) {
    Build(Singles());
    FillCell(Coord{0, 7});
    for (int x = 1; x < 7; ++x)
        FillCell(Coord{x, 7});
    // Completing row 7 makes the drop last for the flight and a line clear.
    DropAt(0, Coord{7, 7});
    const Handle<Shape> next = SlotShape(1);
    Press(next->CenterPoint());
    EXPECT_FALSE(controller->Dragging());
    EXPECT_EQ(controller->PendingShape(), next);

    // The frame cap keeps a placement that never ends from hanging the test, and more than three
    // frames show that the press really had to wait.
    int frames = 0;
    while (controller->Placing() && frames < 120) {
        EXPECT_FALSE(controller->Dragging());
        Step();
        ++frames;
    }
    EXPECT_GT(frames, 3);
    EXPECT_EQ(controller->DraggingShape(), next);
    EXPECT_EQ(board->DraggingShape(), next);
    EXPECT_EQ(level->Score(), 1 + 8);

    Step(10);
    Move(PointerFor(Coord{4, 4}));
    Release(controller->MouseWorldPoint());
    Settle();
    EXPECT_TRUE(Occupied(Coord{4, 4}));
    // The cleared row took its 8 pieces with it, so the second drop is the only piece left on the
    // board.
    EXPECT_EQ(Filled(), 1);
    EXPECT_EQ(level->Score(), 1 + 8 + 1);
    EXPECT_FALSE(LogHas("Overlap Shape"));
}

TEST_F(GamePlayManagerTest, APressDuringAPlacementPicksItsShapeUpWhereverTheHeldFingerHasMoved) {
    Build(Singles());
    for (int x = 0; x < 7; ++x)
        FillCell(Coord{x, 7});
    DropAt(0, Coord{7, 7});
    const Handle<Shape> next = SlotShape(1);
    Press(next->CenterPoint());
    ASSERT_EQ(controller->PendingShape(), next);
    // Off the shape, over the empty middle of the board, while the row still clears.
    const Vec2 finger = CellPoint(Coord{4, 2});
    Move(finger);
    for (int frames = 0; controller->Placing() && frames < 120; ++frames)
        Step();
    EXPECT_EQ(controller->DraggingShape(), next);
    Step(10);
    // The pick-up has to use where the finger is now. Using the spot of the press would leave the
    // shape down by the tray.
    const Vec3 origin = next->Object().Position();
    EXPECT_TRUE(
        Near(Vec2{origin.x, origin.y}, Vec2{finger.x, finger.y + GamePlayManager::LIFT_OFFSET}));
    Move(PointerFor(Coord{4, 4}));
    Release(controller->MouseWorldPoint());
    Settle();
    EXPECT_TRUE(Occupied(Coord{4, 4}));
    EXPECT_EQ(level->Score(), 1 + 8 + 1);
}

TEST_F(GamePlayManagerTest, APressLetGoBeforeThePlacementEndsPicksNothingUp) {
    Build(Singles());
    DropAt(0, Coord{7, 7});
    Press(SlotShape(1)->CenterPoint());
    // The release forgets the waiting shape; otherwise it would be picked up later with no finger
    // held down.
    Release(SlotShape(1)->CenterPoint());
    Settle();
    EXPECT_FALSE(controller->Dragging());
    EXPECT_FALSE(controller->PendingShape());
    EXPECT_TRUE(RestsInSlot(1));
}

TEST_F(GamePlayManagerTest, APressInTheFrameOfAReleaseEndsTheDragAndPicksUpNoOtherShape) {
    Build(Singles());
    const Handle<Shape> dragged = SlotShape(0);
    Press(dragged->CenterPoint());
    Step(10);
    Move(Vec2{0, -1.5f});
    // Both events are queued before a single frame, so the controller meets a release and a press
    // together. The release ends the drag and the new press is dropped.
    Input::ReleasePointer(ToScreen(Vec2{0, -1.5f}));
    Input::PressPointer(ToScreen(SlotShape(2)->CenterPoint()));
    Step();
    Settle();
    EXPECT_FALSE(controller->Dragging());
    EXPECT_TRUE(RestsInSlot(0));
    EXPECT_TRUE(RestsInSlot(2));
}

// The parameter: whether the shape was over a free cell when the pointer was cancelled.
class GamePlayManagerCancelTest : public GamePlayManagerTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(GamePlayManagerCancelTest, EndsADragWhosePointerWasCancelledAsAReleaseWould) {
    const bool overFreeCell = GetParam();
    Build(Singles());
    const Handle<Shape> shape = SlotShape(0);
    if (overFreeCell) {
        DragTo(0, Coord{2, 2});
    } else {
        Press(shape->CenterPoint());
        Step(3);
    }
    // The cancel follows the rules of a release: over a free cell the shape is placed, elsewhere
    // it goes back to its slot.
    Input::CancelPointer();
    Step();
    Settle();
    EXPECT_FALSE(controller->Dragging());
    EXPECT_EQ(Occupied(Coord{2, 2}), overFreeCell);
    EXPECT_EQ(static_cast<bool>(SlotShape(0)), !overFreeCell);
    if (!overFreeCell) {
        EXPECT_TRUE(RestsInSlot(0));
    }
}

INSTANTIATE_TEST_SUITE_P(OverAFreeCellOrNot, GamePlayManagerCancelTest, ::testing::Bool());

TEST_F(GamePlayManagerTest, SwitchingOffDuringADragSendsTheShapeBackAndLeavesNoPreview) {
    Build(Singles());
    // Row 3 but for (3, 3), in a colour other than the dragged one: the preview recolours it.
    const int rowColor = (SlotShape(1)->Color() + 1) % 7;
    for (int x = 0; x < 8; ++x)
        if (x != 3)
            FillCell(Coord{x, 3}, rowColor);
    DragTo(1, Coord{3, 3});
    ASSERT_EQ(board->MatchLines().size(), 1u);
    ASSERT_FALSE(board->ModifiedColorPieces().empty());

    // Switching off has to end the drag and undo its preview together. The 7 row pieces get their
    // own colour back; without that they would keep the colour of the preview.
    controller->SetActive(false);
    Settle();
    EXPECT_FALSE(controller->Dragging());
    EXPECT_FALSE(board->DraggingShape());
    EXPECT_TRUE(RestsInSlot(1));
    EXPECT_FALSE(board->MatchCoordinateForDragShape());
    EXPECT_TRUE(board->MatchLines().empty());
    EXPECT_TRUE(board->ModifiedColorPieces().empty());
    for (const auto& decorator : board->decoratePieces)
        EXPECT_FALSE(decorator->Shown());
    for (int x = 0; x < 8; ++x) {
        if (x != 3) {
            EXPECT_EQ(board->Item(Coord{x, 3})->GetTile().As<Piece>()->Color(), rowColor) << x;
        }
    }
    // The finger comes up only now, and this release must find no drag left to finish, so the
    // board still holds just the 7 row pieces.
    Release(Vec2{0, 0});
    Settle();
    EXPECT_EQ(Filled(), 7);
}

TEST_F(GamePlayManagerTest, EndsTheGameOnceWhenNoTrayShapeFitsAfterAPlacement) {
    Build(Dominoes());
    FillCheckerboardWithOnePair();
    int overs = 0, levelOvers = 0;
    controller->GameOver.Subscribe([&] { ++overs; });
    // This event is static and outlives the test, while the handler counts into a local variable,
    // so it is unsubscribed at the end.
    const auto levelId = Game::LevelManager::GameOver.Subscribe([&] { ++levelOvers; });

    const std::optional<Coord> fit = FirstFit(SlotShape(0));
    ASSERT_TRUE(fit);
    DropAt(0, *fit);
    Settle();

    EXPECT_TRUE(controller->IsOver());
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(levelOvers, 1);
    EXPECT_EQ(Plays("over"), 1);
    EXPECT_EQ(level->CurrentState(), Game::LevelManager::State::GameOver);
    EXPECT_EQ(MyGame::GameManager::TOTAL_GAME_COUNT(), 1);
    ASSERT_EQ(pool->Shapes().size(), 2u);
    for (const Handle<Shape>& shape : pool->Shapes())
        for (const Handle<Piece>& piece : shape->Pieces())
            EXPECT_FLOAT_EQ(piece->ColorValue().a, 0.5f);

    Press(SlotShape(1)->CenterPoint());
    Step(30);
    EXPECT_FALSE(controller->Dragging());
    controller->OverTheGame();
    EXPECT_EQ(overs, 1);
    Game::LevelManager::GameOver.Unsubscribe(levelId);
}

TEST_F(GamePlayManagerTest, KeepsPlayingWhenAClearedLineMakesRoomForATrayShape) {
    Build(Singles());
    // All rows but row 3 and all columns but column 3 are full from the start, yet only the two
    // lines through the dropped piece clear, for 1 + 2 * 8 = 17 points. They share (3, 3), so 8 +
    // 8 - 1 = 15 cells become free. Until then the board is full, so the test for game over has to
    // come after the clear.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (!(x == 3 && y == 3))
                FillCell(Coord{x, y});
    DropAt(0, Coord{3, 3});
    Settle();
    EXPECT_FALSE(controller->IsOver());
    EXPECT_EQ(level->Score(), 1 + 2 * 8);
    EXPECT_EQ(Filled(), 64 - 15);
}

TEST_F(GamePlayManagerTest, DoesNotTestForGameOverWhenAShapeGoesBack) {
    Build(Dominoes());
    // With one free cell no domino fits anywhere, so a test for game over would end the game here.
    // A returned shape leaves the board as it was, so none is made.
    for (const auto& tile : board->BoardTiles())
        if (tile->LocalCoordinate() != Coord{0, 0})
            FillCell(tile->LocalCoordinate());
    DropAt(0, Coord{0, 0});
    Settle();
    EXPECT_FALSE(controller->IsOver());
    EXPECT_EQ(pool->Shapes().size(), 3u);
}

TEST_F(GamePlayManagerTest, APressOnUIThatTakesPointerHitsPicksUpNoShapeBeneathIt) {
    Build(Singles());
    GameObject& canvas = UIFactory::MakeCanvas("Canvas", 0);
    GameObject& backdrop =
        UIFactory::MakePanelObject(canvas, "Backdrop", {0, 0}, UIFactory::PANEL_COLOR);
    UIFactory::MakeText(canvas, "Label", "12", 40, {0, 0}, {0, 0});
    const Vec2 finger = SlotShape(0)->CenterPoint();

    Press(finger);
    Step(3);
    EXPECT_FALSE(controller->Dragging());
    EXPECT_FALSE(board->DraggingShape());
    Release(finger);
    Settle();
    EXPECT_TRUE(RestsInSlot(0));

    // A plain label over the tray takes no hits, so play goes on beneath it.
    backdrop.SetActive(false);
    Press(finger);
    EXPECT_EQ(controller->DraggingShape(), SlotShape(0));
}

TEST_F(GamePlayManagerTest, PlaysNoSoundWhileTheSwitchIsOff) {
    Build(Singles());
    // The switch is written after the scene is built, so it has to be read when a sound is due and
    // not once at the start. The steps below cover both the return and the drop.
    store.SetInt("IsSoundEnable", 0);
    Press(SlotShape(0)->CenterPoint());
    Release(SlotShape(0)->CenterPoint());
    DropAt(1, Coord{1, 1});
    Settle();
    EXPECT_TRUE(AudioSource::Played().empty());
}
