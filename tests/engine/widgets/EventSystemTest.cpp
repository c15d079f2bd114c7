/*
 * Feeds pointer input to an EventSystem over a small canvas and checks which graphics take the hit
 * and when a button's click listener runs. OverUI only moves the pointer and asks at once, while
 * Tap runs frames so that the EventSystem can dispatch the press and the release. The click
 * counter starts at 0 for each test and is raised only by the button's listener.
 */
#include "UIFixture.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/EventSystem.h"

namespace {

// The canvas centre is screen (270, 480); a button of 100 × 100 there, a label above it and a
// backdrop under both.
class EventSystemTest : public EngineUIFixture {
protected:
    void SetUp() override {
        EngineUIFixture::SetUp();
        world.CreateObject("EventSystem").AddComponent<EventSystem>();
        // Centred 300 below the canvas centre, so it covers x 0 to 540 and y 80 to 280 on screen.
        backdrop = MakeImage(*canvasObject, "Backdrop", {0, -300}, {540, 200});
        GameObject& buttonObject = MakeRect(*canvasObject, "Button", {0, 0}, {100, 100});
        buttonObject.AddComponent<Image>();
        button = buttonObject.AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        label = MakeRect(*canvasObject, "Label", {0, 200}, {300, 80}).AddComponent<Text>("Score");
    }

    bool OverUI(Vec2 screen) {
        Input::MovePointer(screen);
        return EventSystem::IsPointerOverGameObject(Input::FirstTouchId());
    }
    // A frame follows each half, so press and release are handled in separate frames.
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
    EXPECT_FALSE(OverUI({270, 680}));
    // Falls in the gap between the backdrop, which ends at y 280, and the button, which starts at
    // 430.
    EXPECT_FALSE(OverUI({270, 300}));
    // Text takes no hits by default; the same point counts once the label opts in.
    label->raycastTarget = true;
    EXPECT_TRUE(OverUI({270, 680}));
}

TEST_F(EventSystemTest, InactiveDisabledAndNonBlockingGraphicsTakeNoHits) {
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
    auto cover = MakeImage(*canvasObject, "Cover", {0, 0}, {540, 960});
    const auto hits = EventSystem::RaycastAll({270, 480});
    // The cover and the button's own image; the backdrop does not reach y 480. ButtonAt finds
    // nothing because the cover on top is no button.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], cover);
    EXPECT_FALSE(EventSystem::ButtonAt({270, 480}));
}

TEST_F(EventSystemTest, PressAndReleaseOverTheSameButtonClickIt) {
    // The release may move within the button, which spans 220 to 320 across and 430 to 530 up.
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
    // The button's own flag is restored so that only the group can block the second tap.
    button->interactable = true;
    button->Object().AddComponent<CanvasGroup>()->interactable = false;
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->Click());
}

TEST_F(EventSystemTest, OnlyTheFirstEventSystemDispatches) {
    // If both dispatched, one tap would count two clicks.
    world.CreateObject("Second").AddComponent<EventSystem>();
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ChildGraphicOfAButtonClicksTheButton) {
    // The icon lies above the button's image and takes the hit, so the click has to be passed up
    // to the parent.
    MakeRect(button->Object(), "Icon", {0, 0}, {40, 40}).AddComponent<Image>();
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1);
}

} // namespace
