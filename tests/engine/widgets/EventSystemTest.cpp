/*
 * Checks which graphics lie under a screen point and when a press and a release become a button
 * click. Most tests share a fixture with a backdrop, a button and a label; they move the pointer
 * through the global Input and run frames so that the event system can dispatch. One test compares
 * the hit test with a rectangle check of each graphic over a grid of points, and the last runs two
 * worlds one after the other in the same storage.
 */
#include "UIFixture.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/EventSystem.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace {

// The canvas centre is screen (270, 480); a button of 100 × 100 there, a label above it and a
// backdrop under both.
class EventSystemTest : public EngineUIFixture {
protected:
    void SetUp() override {
        EngineUIFixture::SetUp();
        world.CreateObject("EventSystem").AddComponent<EventSystem>();
        // Centred 300 below the canvas centre and 200 high, so it covers screen y 80 to 280 over
        // the full width. The button covers x 220 to 320 and y 430 to 530, the label y 640 to 720.
        backdrop = MakeImage(*canvasObject, "Backdrop", {0, -300}, {540, 200});
        GameObject& buttonObject = MakeRect(*canvasObject, "Button", {0, 0}, {100, 100});
        buttonObject.AddComponent<Image>();
        button = buttonObject.AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        label = MakeRect(*canvasObject, "Label", {0, 200}, {300, 80}).AddComponent<Text>("Score");
    }

    // Runs no frame, so the answer has to follow the pointer and the state of the graphics at
    // once.
    bool OverUI(Vec2 screen) {
        Input::MovePointer(screen);
        return EventSystem::IsPointerOverGameObject(Input::FirstTouchId());
    }
    // A frame follows each half, so the press and the release are seen in separate frames.
    void Tap(Vec2 down, Vec2 up) {
        Input::PressPointer(down);
        world.RunFrame(FRAME);
        Input::ReleasePointer(up);
        world.RunFrame(FRAME);
    }

    Handle<Image> backdrop;
    Handle<Button> button;
    Handle<Text> label;
    int clicks = 0;
};

TEST_F(EventSystemTest, PointerIsOverUIOnlyWhereAGraphicTakesHits) {
    EXPECT_TRUE(OverUI({270, 480}));
    EXPECT_TRUE(OverUI({10, 100}));
    // The label's centre, 480 + 200 = 680: text takes no hits until its raycastTarget is set
    // below.
    EXPECT_FALSE(OverUI({270, 680}));
    // In the gap between the backdrop's top at 280 and the button's bottom at 430.
    EXPECT_FALSE(OverUI({270, 300}));
    label->raycastTarget = true;
    EXPECT_TRUE(OverUI({270, 680}));
}

TEST_F(EventSystemTest, InactiveDisabledAndNonBlockingGraphicsTakeNoHits) {
    // Each way of switching the backdrop off is undone before the next, so every check depends on
    // one cause alone.
    backdrop->Object().SetActive(false);
    EXPECT_FALSE(OverUI({10, 100}));
    backdrop->Object().SetActive(true);
    backdrop->SetEnabled(false);
    EXPECT_FALSE(OverUI({10, 100}));
    backdrop->SetEnabled(true);
    backdrop->Object().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_FALSE(OverUI({10, 100}));
}

TEST_F(EventSystemTest, TopMostGraphicComesFirst) {
    // Created last, so it lies above the button. The point then has two hits, the cover and the
    // button's image; the backdrop does not reach it.
    auto cover = MakeImage(*canvasObject, "Cover", {0, 0}, {540, 960});
    const auto hits = EventSystem::RaycastAll({270, 480});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], cover);
    // The cover has no button and hides the one below: the search does not go on to lower
    // graphics.
    EXPECT_FALSE(EventSystem::ButtonAt({270, 480}));
}

TEST_F(EventSystemTest, PressAndReleaseOverTheSameButtonClickIt) {
    // The release is 30 right and 20 up from the press, still inside the button, so movement
    // within it keeps the click.
    Tap({270, 480}, {300, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ReleaseElsewhereOrAPressStartedElsewhereDoesNotClick) {
    Tap({270, 480}, {270, 700});
    Tap({270, 700}, {270, 480});
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ButtonThatIsNotInteractableIsNotClicked) {
    button->interactable = false;
    Tap({270, 480}, {270, 480});
    // The button's own flag is restored first, so the second tap is refused by the group alone.
    button->interactable = true;
    button->Object().AddComponent<CanvasGroup>()->interactable = false;
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->Click());
}

TEST_F(EventSystemTest, OnlyTheFirstEventSystemDispatches) {
    // If both systems dispatched, one tap would count two clicks.
    world.CreateObject("Second").AddComponent<EventSystem>();
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ChildGraphicOfAButtonClicksTheButton) {
    // The icon covers the button's centre and takes the hit itself, so the click has to find the
    // button on its parent.
    MakeRect(button->Object(), "Icon", {0, 0}, {40, 40}).AddComponent<Image>();
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1);
}

// The hit test lays the tree out on its way down: its hits must be exactly the graphics whose
// own screen rectangle holds the point and that take hits, through scaled and stretched parents
// with off-centre pivots, an object with no rectangle (its children laid out in the screen), a
// canvas inside the canvas, groups that do and do not block, and another screen shape.
TEST_F(EventSystemTest, HitsAreTheGraphicsWhoseOwnScreenRectangleHoldsThePoint) {
    Screen::SetSize(720, 1100);
    GameObject& panel = MakeRect(*canvasObject, "Panel", {40, -30}, {300, 420});
    auto panelRect = panel.GetComponent<RectTransform>();
    panelRect->pivot = {0.2f, 0.7f};
    panelRect->anchorMin = {0.1f, 0.3f};
    panelRect->anchorMax = {0.6f, 0.5f};
    panel.SetLocalScale({1.5f, 0.75f, 1});
    panel.AddComponent<Image>();
    GameObject& stretched = MakeRect(panel, "Stretched", {0, 0}, {-40, -60});
    stretched.GetComponent<RectTransform>()->StretchToParent();
    // Set after StretchToParent, so the final inset does not depend on what that call leaves in
    // sizeDelta.
    stretched.GetComponent<RectTransform>()->sizeDelta = {-40, -60};
    stretched.AddComponent<Image>();
    MakeImage(stretched, "Corner", {-60, 80}, {70, 50})->Object().SetLocalScale({0.5f, 2, 1});
    GameObject& bare = world.CreateObject("Bare", &panel);
    MakeImage(bare, "InTheScreen", {-100, 200}, {120, 90});
    GameObject& inner = MakeRect(panel, "InnerCanvas", {30, 30}, {50, 50});
    inner.AddComponent<Canvas>();
    MakeImage(inner, "OnInner", {50, -120}, {200, 140});
    GameObject& open = MakeRect(*canvasObject, "Open", {-150, 250}, {200, 200});
    open.AddComponent<CanvasGroup>()->blocksRaycasts = true;
    // Two groups on one object: the disabled one must not block hits, which the last check
    // confirms through `openImage`.
    auto disabledGroup = open.AddComponent<CanvasGroup>();
    disabledGroup->blocksRaycasts = false;
    disabledGroup->SetEnabled(false);
    auto openImage = open.AddComponent<Image>();
    GameObject& closed = MakeRect(open, "Closed", {0, 0}, {120, 120});
    closed.AddComponent<CanvasGroup>()->blocksRaycasts = false;
    auto underClosed = MakeImage(closed, "UnderClosed", {0, 0}, {100, 100});

    std::vector<Graphic*> graphics;
    for (Graphic* graphic : world.ComponentsOfType<Graphic>())
        graphics.push_back(graphic);
    std::set<Graphic*> everHit;
    // The steps give 59 × 68 = 4012 points, from -20 to 734 across and to 1119 up, so some lie
    // outside the 720 × 1100 screen on every side.
    for (float x = -20; x <= 740; x += 13) {
        for (float y = -20; y <= 1120; y += 17) {
            std::vector<Graphic*> expected;
            for (Graphic* graphic : graphics)
                if (graphic->TakesPointerHits() &&
                    graphic->GetRectTransform()->ScreenRect().Contains({x, y}))
                    expected.push_back(graphic);
            std::vector<Graphic*> hits;
            for (const Handle<Graphic>& hit : EventSystem::RaycastAll({x, y}))
                hits.push_back(hit.Get());
            // Sorted by address because only the set of hits matters here, not which one is on
            // top.
            std::sort(expected.begin(), expected.end());
            std::sort(hits.begin(), hits.end());
            ASSERT_EQ(hits, expected) << "at " << x << ", " << y;
            everHit.insert(hits.begin(), hits.end());
        }
    }
    // Every graphic that takes hits is under some of the points, the one a group closes never.
    std::set<Graphic*> takers;
    // Guards against a comparison that passes because nothing was hit. The fixture's label drops
    // out through its raycastTarget.
    for (Graphic* graphic : graphics)
        if (graphic != underClosed.Get() && graphic->raycastTarget)
            takers.insert(graphic);
    EXPECT_EQ(everHit, takers);
    EXPECT_TRUE(takers.count(openImage.Get()));
}

// Asks in its frame step whether the pointer is over UI, as the game's input does.
class PointerOverUIProbe : public Component {
public:
    bool over = false;

protected:
    void Update() override { over = EventSystem::IsPointerOverGameObject(); }
};

TEST(EventSystemAcrossWorlds, AWorldMadeWhereAnEndedOneWasIsNotAnsweredFromTheEndedWorldsHits) {
    Input::Reset();
    Input::MovePointer({270, 480});
    // The same storage, so the second world has the first one's address and frame count.
    std::optional<World> world;
    bool over[2] = {};
    for (int run = 0; run < 2; ++run) {
        world.emplace();
        if (run == 1) {
            // Only the second world has UI under the pointer, so an answer kept from the first
            // would be false where true is due. Neither world has an EventSystem component; the
            // static query must work without one.
            GameObject& canvasObject = world->CreateObject("Canvas");
            canvasObject.AddComponent<Canvas>();
            GameObject& cover = world->CreateObject("Cover", &canvasObject);
            cover.AddComponent<RectTransform>()->sizeDelta = {540, 960};
            cover.AddComponent<Image>();
        }
        auto probe = world->CreateObject("Probe").AddComponent<PointerOverUIProbe>();
        world->RunFrame(1.0f / 60);
        over[run] = probe->over;
        world.reset();
    }
    // This test has no fixture to put the pointer back for later tests.
    Input::Reset();
    EXPECT_FALSE(over[0]);
    EXPECT_TRUE(over[1]);
}

} // namespace
