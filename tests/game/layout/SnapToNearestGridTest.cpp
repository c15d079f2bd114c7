/*
 * Checks that SnapToNearestGrid moves a panel's bottom edge onto a cell boundary of the board by
 * changing only the panel's height. Tests place the panel by world position, add the component,
 * step the world and convert the panel's corners back to world or screen units. The component
 * needs a started level, so StartLevel comes before the step that is expected to snap. Screen size
 * is global and is restored after each test.
 */
#include "game/layout/SnapToNearestGrid.h"

#include "engine/Screen.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "game/board/BoardFixture.h"
#include "game/control/LevelManager.h"

namespace {

// A 1080 × 1920 screen (two pixels per canvas unit) over the game's board, and a panel hanging
// from the top-left of the canvas with its pivot at the top, so only its bottom edge moves.
class SnapToNearestGridTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Screen::SetSize(1080, 1920);
        GameObject& canvasObject = world.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        panelObject = &world.CreateObject("Panel", &canvasObject);
        panel = panelObject->AddComponent<RectTransform>();
        panel->anchorMin = panel->anchorMax = {0, 1};
        panel->pivot = {0, 1};
    }
    void TearDown() override {
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        BoardFixture::TearDown();
    }

    void StartLevel() {
        BuildBoard();
        // One test relies on the component staying idle until this object exists alongside the
        // board.
        world.CreateObject("Level").AddComponent<Game::LevelManager>(board, nullptr);
        Log::Clear();
    }
    // Puts the panel's bottom-left corner on a world point.
    void PlaceBottomLeftAt(Vec3 point) {
        // The top edge stays at the canvas top, so the height alone decides where the bottom lies.
        // A point at screen y 960 gives (1920 - 960) / 2 = 480 canvas units.
        const Vec3 screen = Camera::Main()->WorldToScreenPoint(point);
        panel->anchoredPosition = {screen.x / 2, 0};
        panel->sizeDelta = {200, (1920 - screen.y) / 2};
    }
    float BottomWorldY() const {
        return Camera::Main()->ScreenToWorldPoint(panel->GetWorldCorners()[0]).y;
    }
    float TopScreenY() const { return panel->GetWorldCorners()[1].y; }

    GameObject* panelObject = nullptr;
    Handle<RectTransform> panel;
};

TEST_F(SnapToNearestGridTest, BottomEdgeSnapsToTheNearestCellsTopOrBottomEdge) {
    StartLevel();
    const Vec3 centre = CellPosition({3, 5});
    const float half = board->TileSize() / 2;
    struct Case {
        const char* name;
        float offset;
        float snapped;
    };
    // The offsets lie on either side of the cell's centre, where the nearest boundary changes from
    // the lower edge to the upper one. The centre itself is not a snapping line.
    const Case cases[] = {{"just above the centre", 0.1f, centre.y + half},
                          {"just below the centre", -0.1f, centre.y - half}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own panel, so the component added for the first does not act on the
        // second. The member is reassigned because the placing and measuring helpers work on it.
        GameObject& object =
            world.CreateObject(std::string("Panel ") + c.name, panelObject->Parent());
        panel = object.AddComponent<RectTransform>();
        panel->anchorMin = panel->anchorMax = {0, 1};
        panel->pivot = {0, 1};
        PlaceBottomLeftAt({centre.x, centre.y + c.offset, 0});
        const float width = panel->sizeDelta.x;
        object.AddComponent<Game::SnapToNearestGrid>();
        Step();
        EXPECT_NEAR(BottomWorldY(), c.snapped, 1e-3f);
        // The top must stay at the screen's upper edge; a snap that shifted the panel instead of
        // resizing it would fail here.
        EXPECT_NEAR(TopScreenY(), 1920, 1e-3f);
        EXPECT_FLOAT_EQ(panel->sizeDelta.x, width);
    }
}

TEST_F(SnapToNearestGridTest, AStretchedPanelGrowsItsSizeDeltaByTheSnapDistance) {
    StartLevel();
    // Anchored from half the canvas height to its top: the rectangle is 480 units taller than
    // its size delta.
    panel->anchorMin = {0, 0.5f};
    panel->anchorMax = {0, 1};
    const Vec3 centre = CellPosition({3, 5});
    const Vec3 bottom = Camera::Main()->WorldToScreenPoint({centre.x, centre.y - 0.1f, 0});
    panel->anchoredPosition = {bottom.x / 2, 0};
    // The full height is 960 - bottom.y / 2, and the anchors already supply 480 of it, which
    // leaves 480 - bottom.y / 2 for the size delta.
    panel->sizeDelta = {200, 480 - bottom.y / 2};
    const float sizeDeltaBefore = panel->sizeDelta.y;
    ASSERT_NEAR(panel->GetRect().height - sizeDeltaBefore, 480, 1e-3f);

    panelObject->AddComponent<Game::SnapToNearestGrid>();
    Step();

    const float snappedScreenY =
        Camera::Main()->WorldToScreenPoint({centre.x, centre.y - board->TileSize() / 2, 0}).y;
    // Only the distance moved is added, halved from pixels to canvas units. Writing the full
    // rectangle height into the size delta would be 480 too much.
    EXPECT_NEAR(panel->sizeDelta.y, sizeDeltaBefore + (bottom.y - snappedScreenY) / 2, 1e-2f);
    EXPECT_FLOAT_EQ(panel->sizeDelta.x, 200);
}

TEST_F(SnapToNearestGridTest, WaitsForTheBoardBeforeSnapping) {
    const Vec3 below{-1.0f, -0.3f, 0};
    PlaceBottomLeftAt(below);
    const Vec2 before = panel->sizeDelta;
    panelObject->AddComponent<Game::SnapToNearestGrid>();
    // Several frames without a board must change nothing, and after StartLevel a single step must
    // be enough.
    Step(3);
    EXPECT_EQ(panel->sizeDelta, before);
    StartLevel();
    Step();
    EXPECT_NE(panel->sizeDelta, before);
}

TEST_F(SnapToNearestGridTest, OtherEdgesAreNotImplementedAndLeaveThePanel) {
    StartLevel();
    PlaceBottomLeftAt(CellPosition({2, 2}));
    const Vec2 before = panel->sizeDelta;
    panelObject->AddComponent<Game::SnapToNearestGrid>(Game::SnapToNearestGrid::Edge::Top);
    Step();
    EXPECT_EQ(panel->sizeDelta, before);
    EXPECT_TRUE(Log::Contains("Not Implemented"));
}

TEST_F(SnapToNearestGridTest, ScreenLengthsConvertByTheCanvasToScreenHeightRatio) {
    auto snap = panelObject->AddComponent<Game::SnapToNearestGrid>();
    // Even a width uses the height ratio: 100 × 960 / 1920 = 50. No level is needed for this.
    EXPECT_FLOAT_EQ(snap->ScreenWidthToCanvas(100), 50);
}

} // namespace
