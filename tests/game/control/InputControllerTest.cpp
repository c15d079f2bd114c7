/*
 * Drives an InputController through simulated pointer input and checks the down, drag and up
 * reports it raises and the tile it clicks. The fixture records reports and tile clicks in two
 * vectors, filled by subscribed lambdas while the world runs a frame. Pointer input is global
 * state set between frames, so a test first sets the pointer, then runs a frame, then reads the
 * vectors. A second fixture lays a button over a tile to check that a press starting on UI is
 * swallowed unless the controller is told to ignore UI.
 */
#include "game/control/InputController.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "game/shapes/Tile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60;

// A tile whose order is handed in by the test, so that overlapping tiles can be ranked freely.
class OrderedTile : public Tile {
public:
    explicit OrderedTile(int order) : _order(order) {}
    int Order() const override { return _order; }

private:
    int _order;
};

class InputControllerTest : public ::testing::Test {
protected:
    // The camera is created before any pointer position is computed, because Screen() converts
    // through Camera::Main(). The recording lambdas capture `this`, so the ids are kept in the
    // order down, drag, up for TearDown to remove them by index.
    void SetUp() override {
        Log::Clear();
        Input::Reset();
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>()->orthographicSize = 5;
        controller = InputController::AddToScene(world);
        subscriptions = {
            InputController::PointerDown.Subscribe([this](Vec2 p) {
                reports.push_back({"down", p});
            }),
            InputController::PointerDrag.Subscribe([this](Vec2 d) {
                reports.push_back({"drag", d});
            }),
            InputController::PointerUp.Subscribe([this](Vec2 p) {
                reports.push_back({"up", p});
            }),
        };
    }
    // The events belong to the class and outlive this fixture. A subscription left behind would
    // call into a destroyed fixture during the next test.
    void TearDown() override {
        InputController::PointerDown.Unsubscribe(subscriptions[0]);
        InputController::PointerDrag.Unsubscribe(subscriptions[1]);
        InputController::PointerUp.Unsubscribe(subscriptions[2]);
        Input::Reset();
    }

    // The screen pixel over a world point of the main camera.
    static Vec2 Screen(Vec2 world) {
        return Camera::Main()->WorldToScreenPoint({world.x, world.y, 0}).ToVec2();
    }

    // Press and release go into separate frames, so a full click gives four reports: down and drag
    // in the first frame, drag and up in the second.
    void Click(Vec2 worldPoint) {
        Input::PressPointer(Screen(worldPoint));
        world.RunFrame(FRAME);
        Input::ReleasePointer(Screen(worldPoint));
        world.RunFrame(FRAME);
    }

    // No position is set, so tiles added by one test lie on top of each other and only order and
    // interaction tell them apart. The name is captured by value because the lambda runs long
    // after this call has returned.
    Handle<OrderedTile> AddTile(const std::string& name, int order, bool interaction = true) {
        GameObject& object = world.CreateObject(name);
        object.AddComponent<BoxCollider2D>();
        auto tile = object.AddComponent<OrderedTile>(order);
        tile->SetInteraction(interaction);
        tile->Clicked.Subscribe([this, name](Handle<Tile>) { clicked.push_back(name); });
        return tile;
    }

    struct Report {
        std::string kind;
        Vec2 value;
    };

    World world;
    Handle<InputController> controller;
    std::vector<int> subscriptions;
    std::vector<Report> reports;
    std::vector<std::string> clicked;
};

TEST_F(InputControllerTest, ReportsOneDownTwoDragsAndOneUpForAPressReleasedInTheNextFrame) {
    Input::PressPointer(Screen({1, 2}));
    world.RunFrame(FRAME);
    EXPECT_TRUE(controller->MousePress());
    Input::ReleasePointer(Screen({1.5f, 1}));
    world.RunFrame(FRAME);

    // An assertion rather than an expectation, since the loop below indexes `kinds` and `values`
    // by the report count.
    ASSERT_EQ(reports.size(), 4u);
    const std::vector<std::string> kinds{"down", "drag", "drag", "up"};
    // Down and up carry world points, while a drag carries the movement since the previous frame.
    // The press frame therefore drags by (0, 0), and the release frame by (1.5, 1) - (1, 2) =
    // (0.5, -1) before its up is reported.
    const std::vector<Vec2> values{{1, 2}, {0, 0}, {0.5f, -1}, {1.5f, 1}};
    for (size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reports[i].kind, kinds[i]);
        // The points went from world to screen and back, so floats are compared with a tolerance.
        EXPECT_NEAR(reports[i].value.x, values[i].x, 1e-4);
        EXPECT_NEAR(reports[i].value.y, values[i].y, 1e-4);
    }
    EXPECT_FALSE(controller->MousePress());
}

TEST_F(InputControllerTest, ReportsADragEveryFrameOfAHeldPressAndNothingWhenIdle) {
    // An idle frame before the press; a report raised here would show up as an extra first entry
    // in `kinds`.
    world.RunFrame(FRAME);
    Input::PressPointer(Screen({0, 0}));
    world.RunFrame(FRAME);
    Input::MovePointer(Screen({1, 0}));
    world.RunFrame(FRAME);
    world.RunFrame(FRAME);

    std::vector<std::string> kinds;
    for (const Report& report : reports)
        kinds.push_back(report.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"down", "drag", "drag", "drag"}));
    // Index 2 is the frame in which the pointer moved by one unit, index 3 the frame in which it
    // was held still. A resting pointer still reports a drag, of length zero.
    EXPECT_NEAR(reports[2].value.x, 1, 1e-4);
    EXPECT_NEAR(reports[3].value.x, 0, 1e-4);
}

TEST_F(InputControllerTest, ClicksTheInteractiveTileWithTheHighestOrder) {
    struct Case {
        std::string name;
        std::vector<std::pair<int, bool>> tiles; // order and interaction, in creation order
        std::vector<std::string> clicked;
    };
    // The cases vary creation order against tile order, so a controller that simply took the first
    // or last tile found would fail one of the first two. With two tiles of order 2, tile 0, the
    // one created first, is expected to win.
    const std::vector<Case> cases = {
        {"order 2 made last", {{0, true}, {2, true}}, {"tile 1"}},
        {"order 2 made first", {{2, true}, {0, true}}, {"tile 0"}},
        {"order 2 not interactive", {{0, true}, {2, false}}, {"tile 0"}},
        {"equal orders go to the one listed last", {{2, true}, {2, true}}, {"tile 0"}},
        {"nothing interactive", {{0, false}, {2, false}}, {}},
        {"no tile", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Handle<OrderedTile>> tiles;
        for (size_t i = 0; i < c.tiles.size(); ++i)
            tiles.push_back(
                AddTile("tile " + std::to_string(i), c.tiles[i].first, c.tiles[i].second));
        // Both records are shared by all cases of the loop and have to start empty for the
        // comparison below.
        reports.clear();
        clicked.clear();

        Click({0.2f, -0.3f});

        EXPECT_EQ(clicked, c.clicked);
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.front().kind, "down");
        // Tiles are removed at once, not at the end of a frame, so that the next case does not
        // find them under the same point.
        for (auto& tile : tiles)
            world.DestroyImmediate(tile->Object());
    }
}

TEST_F(InputControllerTest, ClicksNothingOutsideTheTiles) {
    AddTile("tile", 2);
    Click({3, 3});
    EXPECT_TRUE(clicked.empty());
    // Missing the tiles suppresses only the click; the pointer reports still come in full.
    EXPECT_EQ(reports.size(), 4u);
}

// Adds a 100 x 100 button under a canvas, with a clickable tile at the world origin behind it. The
// camera looks at the origin, so a press at (0, 0) hits the button and the tile together.
class InputControllerOverUITest : public InputControllerTest {
protected:
    void SetUp() override {
        InputControllerTest::SetUp();
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& buttonObject = world.CreateObject("Button", &canvas);
        buttonObject.AddComponent<RectTransform>()->sizeDelta = {100, 100};
        buttonObject.AddComponent<Image>();
        button = buttonObject.AddComponent<Button>();
        AddTile("tile under the button", 2);
    }

    // Pressed on the button at the screen centre, dragged off it, released there.
    void PressOnTheButtonAndDragOff() {
        Input::PressPointer(Screen({0, 0}));
        world.RunFrame(FRAME);
        Input::MovePointer(Screen({2, 2}));
        world.RunFrame(FRAME);
        Input::ReleasePointer(Screen({2, 2}));
        world.RunFrame(FRAME);
    }

    Handle<Button> button;
};

TEST_F(InputControllerOverUITest, ReportsNothingForAPressThatStartsOnAButton) {
    // The optional is tested for having a value, so touch id 0 counts as a touch and only the
    // empty one means mouse only.
    for (const std::optional<int> touch : {std::optional<int>{}, std::optional<int>{0}}) {
        SCOPED_TRACE(touch ? "touch" : "mouse only");
        Input::SetTouch(touch);
        reports.clear();

        PressOnTheButtonAndDragOff();

        // The pointer leaves the button while still down, yet nothing may be reported: where the
        // press began decides for the whole press.
        EXPECT_TRUE(reports.empty());
        EXPECT_TRUE(clicked.empty());
        EXPECT_FALSE(controller->MousePress());
    }
}

TEST_F(InputControllerOverUITest, ReportsAPressOnAButtonLikeAnyOtherWhenIgnoringUI) {
    controller->SetIgnoreUIs(true);

    PressOnTheButtonAndDragOff();

    std::vector<std::string> kinds;
    for (const Report& report : reports)
        kinds.push_back(report.kind);
    // Three frames give five reports: the press frame adds down and drag, the move frame a drag,
    // the release frame a drag and up.
    EXPECT_EQ(kinds, (std::vector<std::string>{"down", "drag", "drag", "drag", "up"}));
    // The tile is clicked although the release happens at (2, 2), away from the press at the
    // origin.
    EXPECT_EQ(clicked, std::vector<std::string>{"tile under the button"});
}

} // namespace
