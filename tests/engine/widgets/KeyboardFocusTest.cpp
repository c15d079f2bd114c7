/*
 * Sends key presses to a KeyboardFocus sharing an object with the EventSystem, and checks which
 * button has the focus, whether the ring shows and what gets clicked. Key runs a frame after each
 * press, because the focus reacts during the frame. Changes made directly, such as opening the
 * dialog, need a frame of their own before they are checked. Claims and the BackPressed listeners
 * are static and outlive a fixture, so tests have to take back what they add.
 */
#include "UIFixture.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/KeyboardFocus.h"

#include <vector>

namespace {

// Three buttons on the canvas, two side by side in a top row and one below them, built in an
// order that is not the reading order; a dialog (a full-screen backdrop with one button of its
// own) can be laid over them.
class KeyboardFocusTest : public EngineUIFixture {
protected:
    void SetUp() override {
        EngineUIFixture::SetUp();
        GameObject& systems = world.CreateObject("EventSystem");
        systems.AddComponent<EventSystem>();
        focus = systems.AddComponent<KeyboardFocus>();
        auto texture = std::make_shared<Texture>(4, 4, "ring");
        focus->ringSprite = Sprite::Create(texture, 100);
        below = AddButton(*canvasObject, "Below", {0, -100});
        right = AddButton(*canvasObject, "Right", {100, 100});
        left = AddButton(*canvasObject, "Left", {-100, 100});
        dialog = &MakeRect(*canvasObject, "Dialog", {0, 0}, {540, 960});
        dialog->AddComponent<Image>();
        ok = AddButton(*dialog, "Ok", {0, 0});
        // Starts closed; while active, its full-screen image covers the three buttons behind it.
        dialog->SetActive(false);
    }
    void TearDown() override {
        // A claim left behind would go on taking the keys in later tests, and its predicate refers
        // to a local of a finished one.
        for (KeyboardFocus::ClaimId id : claims)
            KeyboardFocus::RemoveClaim(id);
        EngineUIFixture::TearDown();
    }

    Handle<Button> AddButton(GameObject& parent, const std::string& name, Vec2 centre) {
        GameObject& object = MakeRect(parent, name, centre, {80, 60});
        object.AddComponent<Image>();
        auto button = object.AddComponent<Button>();
        // The name is captured by value because the listener outlives this call.
        button->onClick.AddListener([this, name] { clicked.push_back(name); });
        return button;
    }
    void Key(const char* name) {
        Input::PressKey(name);
        world.RunFrame(FRAME);
    }
    std::string FocusedName() const {
        return focus->Focused() ? focus->Focused()->Object().Name() : "none";
    }
    int RingCount() {
        int rings = 0;
        for (Image* image : world.ComponentsOfType<Image>())
            rings += image->Object().Name() == "FocusRing";
        return rings;
    }

    Handle<KeyboardFocus> focus;
    Handle<Button> below, right, left, ok;
    GameObject* dialog = nullptr;
    std::vector<std::string> clicked;
    std::vector<KeyboardFocus::ClaimId> claims;
};

TEST_F(KeyboardFocusTest, TabAndArrowsWalkTheButtonsInReadingOrderAndWrap) {
    // The order is Left, Right, Below. Tab, Down and Right step forward, Up and Left step back:
    // Right on Below wraps to Left, and Left on Left wraps to Below.
    const std::vector<std::pair<const char*, std::string>> steps = {
        {"Tab", "Left"},   {"Tab", "Right"},  {"Down", "Below"},
        {"Right", "Left"}, {"Left", "Below"}, {"Up", "Right"}};
    for (const auto& [key, expected] : steps) {
        Key(key);
        EXPECT_EQ(FocusedName(), expected) << "after " << key;
    }
    EXPECT_EQ(RingCount(), 1);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(KeyboardFocusTest, ReturnShowsTheFocusFirstThenPressesTheFocusedButton) {
    // With nothing focused, Return only brings up the focus on the first button and clicks
    // nothing.
    Key("Return");
    EXPECT_EQ(FocusedName(), "Left");
    EXPECT_TRUE(clicked.empty());
    Key("Tab");
    // Space and Return both press the focused button, hence two clicks on Right.
    Key("Space");
    Key("Return");
    EXPECT_EQ(clicked, (std::vector<std::string>{"Right", "Right"}));
}

TEST_F(KeyboardFocusTest, ADialogKeepsTheFocusInsideAndTheFocusLapsesWhenItCloses) {
    Key("Tab");
    dialog->SetActive(true);
    world.RunFrame(FRAME);
    EXPECT_EQ(FocusedName(), "none");
    EXPECT_EQ(RingCount(), 0);
    // The first Tab enters the dialog and the second wraps round its only button, never reaching
    // those behind.
    Key("Tab");
    Key("Tab");
    EXPECT_EQ(FocusedName(), "Ok");
    Key("Return");
    EXPECT_EQ(clicked, std::vector<std::string>{"Ok"});
    // The focused button goes away with the dialog, and the focus does not return to Left, where
    // it was before.
    dialog->SetActive(false);
    world.RunFrame(FRAME);
    EXPECT_EQ(FocusedName(), "none");
}

TEST_F(KeyboardFocusTest, NonInteractableButtonsAreSkipped) {
    right->interactable = false;
    Key("Tab");
    Key("Tab");
    // From Left the second Tab passes over Right.
    EXPECT_EQ(FocusedName(), "Below");
}

TEST_F(KeyboardFocusTest, AClaimTakesTheKeysAndHidesTheFocus) {
    bool claimed = false;
    // The predicate is asked again as keys and frames come, so flipping the flag switches the
    // claim on without registering anew.
    claims.push_back(KeyboardFocus::AddClaim([&claimed] { return claimed; }));
    int backs = 0;
    const auto listener = KeyboardFocus::BackPressed.Subscribe([&backs] { ++backs; });
    // While the predicate returns false, the claim changes nothing: Tab sets a focus and Escape
    // raises BackPressed.
    Key("Tab");
    Key("Escape");
    EXPECT_EQ(backs, 1);
    claimed = true;
    world.RunFrame(FRAME);
    EXPECT_EQ(FocusedName(), "none");
    Key("Tab");
    Key("Return");
    Key("Escape");
    EXPECT_EQ(FocusedName(), "none");
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(backs, 1);
    // The listener holds a reference to the local counter, so it must go before the test returns.
    KeyboardFocus::BackPressed.Unsubscribe(listener);
}

} // namespace
