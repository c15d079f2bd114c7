/*
 * Plays the game by keys and checks that it follows the same rules as the pointer: number keys,
 * Tab and Return choose a tray shape, arrows move its aim, and Return or Space drops it there.
 * KeyboardPlay works through the same controller, so preview, sounds and scoring are those of a
 * pointer drag. Keys pressed during a lift or a running drop wait for it to end. Keys and pointer
 * do not interrupt each other's drags, and keys pick up nothing while a dialog covers the tray.
 */
#include "PlayFixture.h"

#include "game/common/UIFactory.h"
#include "game/control/KeyboardPlay.h"

namespace {

class KeyboardPlayTest : public PlayFixture {
protected:
    // Hides the fixture's Build. The component sits on the controller's object and is given the
    // controller, so the scene has to be built first.
    void Build(std::vector<ShapeAndProbability> table) {
        PlayFixture::Build(std::move(table));
        keys = controller->Object().AddComponent<KeyboardPlay>(controller);
    }
    void Key(const char* name, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Input::PressKey(name);
            Step();
        }
    }
    Coord Aim() const { return keys->CurrentSelection().value().cell; }
    // Walks the aim of the selected shape onto `cell`.
    void AimAt(Coord cell) {
        // Goes across first, then up or down. The loops end only when the aim gets there, so the
        // cell has to be one that keeps the whole shape on the board.
        while (Aim().x < cell.x)
            Key("Right");
        while (Aim().x > cell.x)
            Key("Left");
        while (Aim().y < cell.y)
            Key("Up");
        while (Aim().y > cell.y)
            Key("Down");
    }
    // Runs frames until the keys' moves are done: no selection, drag or routine left.
    void SettleKeys() {
        for (int i = 0; i < 600; ++i) {
            // Steps before it looks, because a key just pressed may not have started anything yet.
            // After 600 frames it gives up without failing, so the checks that follow have to
            // notice.
            Step();
            if (!keys->CurrentSelection() && !controller->Dragging() &&
                world.Routines().RunningCount() == 0)
                return;
        }
    }
    bool PreviewShown() const {
        for (const auto& decorator : board->decoratePieces)
            if (decorator && decorator->Shown())
                return true;
        return !board->ModifiedColorPieces().empty();
    }
    static std::vector<ShapeAndProbability> MirroredL() {
        // The offset of -1 puts a piece to the left of the origin, so the limits of the aim are
        // not simply the edges of the board.
        return {{{Coord{0, 0}, Coord{-1, 0}, Coord{0, 1}, Coord{0, 2}}, 1}};
    }

    Handle<KeyboardPlay> keys;
};

TEST_F(KeyboardPlayTest, CarriesTheShapeWithTheDragsPreviewAndDropsItWhereTheAimIs) {
    Build(Dominoes());
    Key("2");
    EXPECT_EQ(controller->DraggingShape(), SlotShape(1));
    EXPECT_TRUE(controller->KeyDragging());
    AimAt({5, 6});
    // The preview follows the aim in the frame of the key.
    EXPECT_EQ(board->MatchCoordinateForDragShape(), (Coord{5, 6}));
    Step(10);
    EXPECT_EQ(board->MatchCoordinateForDragShape(), (Coord{5, 6}));
    EXPECT_TRUE(keys->Fits());
    EXPECT_TRUE(PreviewShown());
    const std::vector<Coord> cells = {Coord{5, 6} + SlotShape(1)->Pieces()[0]->LocalCoordinate(),
                                      Coord{5, 6} + SlotShape(1)->Pieces()[1]->LocalCoordinate()};
    Key("Return");
    EXPECT_TRUE(controller->Placing());
    SettleKeys();
    EXPECT_TRUE(Occupied(cells[0]));
    EXPECT_TRUE(Occupied(cells[1]));
    EXPECT_EQ(Filled(), 2);
    EXPECT_FALSE(SlotShape(1));
    EXPECT_EQ(level->Score(), 2);
    EXPECT_EQ(Plays("drop"), 1);
    EXPECT_FALSE(keys->CurrentSelection());
}

TEST_F(KeyboardPlayTest, TheAimKeepsTheWholeShapeOnTheBoard) {
    Build(MirroredL());
    // The bounds are read from the shape in the slot. For the cells as listed in the table, x runs
    // from -1 to 0 and y from 0 to 2, so the aim may go from (1, 0) to (7, 5). Nine presses are
    // more than it takes to reach either edge.
    Coord low{0, 0}, high{0, 0};
    for (const Handle<Piece>& piece : SlotShape(0)->Pieces()) {
        const Coord c = piece->LocalCoordinate();
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    Key("1");
    Key("Left", 9);
    Key("Down", 9);
    EXPECT_EQ(Aim(), (Coord{-low.x, -low.y}));
    Key("Right", 9);
    Key("Up", 9);
    EXPECT_EQ(Aim(), (Coord{7 - high.x, 7 - high.y}));
}

TEST_F(KeyboardPlayTest, EscapePutsTheShapeBackTheWayADragOffTheBoardWould) {
    Build(Dominoes());
    const Handle<Shape> shape = SlotShape(0);
    Key("1");
    Step(10);
    ASSERT_TRUE(PreviewShown());
    Key("Escape");
    EXPECT_FALSE(controller->Dragging());
    EXPECT_FALSE(PreviewShown());
    EXPECT_EQ(Plays("return"), 1);
    Settle();
    EXPECT_EQ(SlotShape(0), shape);
    EXPECT_EQ(Filled(), 0);
    EXPECT_FALSE(keys->CurrentSelection());
}

TEST_F(KeyboardPlayTest, SelectingAnotherShapePutsTheHeldOneBackFirst) {
    Build(Dominoes());
    const Handle<Shape> first = SlotShape(0);
    Key("1");
    Step(10);
    Key("Tab");
    EXPECT_EQ(keys->CurrentSelection()->slot, 1);
    EXPECT_EQ(controller->DraggingShape(), SlotShape(1));
    EXPECT_EQ(Plays("return"), 1);
    Settle();
    EXPECT_EQ(SlotShape(0), first);
}

TEST_F(KeyboardPlayTest, KeysPressedEarlyWaitForTheLiftAndTheRunningDrop) {
    Build(Singles());
    // Return right after the pick-up waits for the lift, so the drop sees the finished preview.
    Key("1");
    Key("Return");
    EXPECT_TRUE(controller->Lifting());
    while (controller->Lifting())
        Step();
    Step();
    EXPECT_TRUE(controller->Placing());
    EXPECT_FALSE(controller->Dragging());
    // A selection while that drop places picks its shape up once the drop is done.
    Key("2");
    EXPECT_FALSE(controller->Dragging());
    // Both shapes start out aimed at (3, 3), so one step left puts the second beside the first.
    // The step and the drop wait along with the selection.
    Key("Left");
    Key("Return");
    SettleKeys();
    EXPECT_TRUE(Occupied({3, 3}));
    EXPECT_TRUE(Occupied({2, 3}));
    EXPECT_EQ(level->Score(), 2);
}

TEST_F(KeyboardPlayTest, KeysWaitWhileThePointerDragsAndThePointerWhileKeysCarry) {
    Build(Singles());
    DragTo(0, {1, 1});
    // Unlike a key pressed during a drop, this one is forgotten: nothing is picked up once the
    // pointer lets go.
    Key("2");
    EXPECT_FALSE(keys->CurrentSelection());
    Release(controller->MouseWorldPoint());
    SettleKeys();
    EXPECT_EQ(Filled(), 1);
    EXPECT_FALSE(controller->Dragging());

    Key("2");
    Press(SlotShape(2)->CenterPoint());
    EXPECT_EQ(controller->DraggingShape(), SlotShape(1));
    Release(SlotShape(2)->CenterPoint());
    EXPECT_EQ(controller->DraggingShape(), SlotShape(1));
}

TEST_F(KeyboardPlayTest, ADropWhereTheShapeDoesNotFitGoesBackToTheTray) {
    Build(Singles());
    FillCell({3, 3});
    Key("1");
    Step(10);
    EXPECT_FALSE(keys->Fits());
    Key("Space");
    SettleKeys();
    EXPECT_EQ(Filled(), 1);
    EXPECT_EQ(Plays("return"), 1);
    EXPECT_EQ(pool->Shapes().size(), 3u);
}

TEST_F(KeyboardPlayTest, EnterWithNothingSelectedSelectsTheFirstShapeAndEscapeAsksForTheMenu) {
    Build(Singles());
    int menus = 0;
    const auto listener = KeyboardPlay::MenuRequested.Subscribe([&menus] { ++menus; });
    // With slot 0 empty, Return has to pass over it and choose slot 1. The first Escape then only
    // puts that shape back; the menu is asked for once nothing is selected.
    DropAt(0, {0, 0});
    Settle();
    Key("Return");
    EXPECT_EQ(keys->CurrentSelection()->slot, 1);
    Key("Escape");
    EXPECT_EQ(menus, 0);
    Key("Escape");
    EXPECT_EQ(menus, 1);
    KeyboardPlay::MenuRequested.Unsubscribe(listener);
}

TEST_F(KeyboardPlayTest, LeavesTheKeysToTheUIWhileSomethingCoversTheTray) {
    Build(Singles());
    EXPECT_TRUE(KeyboardFocus::Claimed());
    GameObject& canvas = UIFactory::MakeCanvas("Canvas", 0);
    GameObject& dialog = UIFactory::MakeDialogObject(canvas, "Dialog", {300, 300});
    EXPECT_FALSE(KeyboardFocus::Claimed());
    Key("1");
    EXPECT_FALSE(controller->Dragging());
    dialog.Parent()->SetActive(false);
    EXPECT_TRUE(KeyboardFocus::Claimed());
    controller->SetActive(false);
    EXPECT_FALSE(KeyboardFocus::Claimed());
}

} // namespace
