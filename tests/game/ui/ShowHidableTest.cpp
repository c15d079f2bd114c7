/*
 * Checks the show and hide state machine that panels share, using a panel from PanelFixture that
 * writes its hooks and callbacks to a journal. An animated call passes through ShowAnimation or
 * HideAnimation and completes in a later frame; an unanimated one reaches Show or Hide inside the
 * call. Tests compare the whole journal, so a missing, extra or misplaced entry fails. StepUntil
 * runs frames up to a wanted state and gives -1 if it is not reached. The second fixture adds
 * objects that must be switched on and off along with the panel.
 */
#include "PanelFixture.h"

#include "engine/Exceptions.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CanvasGroup.h"
#include "game/ui/LateCall.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// In MakePanel the first argument gives the panel an animator and the second leaves its object
// active from the start. Note makes a callback that writes its text to the journal.
class ShowHidableTest : public PanelFixture {};

// State and activity are separate: the state begins at Hide even when the object is on, while
// Showing follows the object. A caller that must know whether Show is allowed has to look at
// Showing, not at the state.
TEST_F(ShowHidableTest, StartsHiddenWhateverTheSceneSaysOfItsActivity) {
    MakePanel(false, true);
    EXPECT_EQ(panel->CurrentShowState(), ShowState::Hide);
    EXPECT_TRUE(panel->Showing());
}

TEST_F(ShowHidableTest, ShowsWithoutAnimationInsideTheCall) {
    MakePanel(false);
    panel->Show(false, Note("completed"));
    EXPECT_EQ(panel->CurrentShowState(), ShowState::Show);
    EXPECT_TRUE(panel->Showing());
    // The order is part of the contract: the change event first, then the panel's own hook with
    // the object already on, then the caller's callback.
    EXPECT_THAT(*journal, ElementsAre("self.changed(true)", "OnShowCompleted(on)", "completed"));
}

TEST_F(ShowHidableTest, HidesWithoutAnimationInsideTheCall) {
    MakePanel(false);
    panel->Show(false, nullptr);
    journal->clear();
    panel->Hide(false, Note("completed"));
    EXPECT_EQ(panel->CurrentShowState(), ShowState::Hide);
    EXPECT_FALSE(panel->Showing());
    // The hook records "off", so the object is switched off before the hook and the callback run.
    // A callback may therefore show the panel again without being rejected as already active.
    EXPECT_THAT(*journal, ElementsAre("self.changed(false)", "OnHideCompleted(off)", "completed"));
}

// With no animator there is no clip to wait for, so the animated flag has no effect and the
// callback runs before Show returns.
TEST_F(ShowHidableTest, PanelWithoutAnimatorTreatsAnAnimatedShowAsImmediate) {
    MakePanel(false);
    panel->Show(true, Note("completed"));
    EXPECT_EQ(panel->CurrentShowState(), ShowState::Show);
    EXPECT_THAT(*journal, ElementsAre("self.changed(true)", "OnShowCompleted(on)", "completed"));
}

TEST_F(ShowHidableTest, AnimatedShowCompletesAtTheFirstCheckThatSeesShowAtNinetyNinePercent) {
    MakePanel(true);
    panel->Show(true, Note("completed"));
    EXPECT_EQ(panel->CurrentShowState(), ShowState::ShowAnimation);
    EXPECT_TRUE(panel->Showing());
    EXPECT_THAT(*journal, ElementsAre("self.changed(true)"));

    // Keeps the clip time read just before each frame. When the loop ends, the earlier reading
    // must be below 0.99 and the current one at or above it, say 0.95 and then 1.01, which pins
    // completion to the first check past the threshold, neither early nor late.
    float lastTimeBefore = 0;
    while (panel->CurrentShowState() == ShowState::ShowAnimation && world.FrameCount() < 60) {
        lastTimeBefore = panel->anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
        world.RunFrame(FRAME);
    }
    const AnimatorStateInfo info = panel->anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(panel->CurrentShowState(), ShowState::Show);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Show"));
    EXPECT_GE(info.normalizedTime, 0.99f);
    EXPECT_LT(lastTimeBefore, 0.99f);
    EXPECT_THAT(*journal, ElementsAre("self.changed(true)", "OnShowCompleted(on)", "completed"));
}

TEST_F(ShowHidableTest, AnimatedHideKeepsThePanelOnUntilItSwitchesItOffBeforeTheHooks) {
    MakePanel(true);
    panel->Show(false, nullptr);
    journal->clear();
    panel->Hide(true, Note("completed"));
    EXPECT_EQ(panel->CurrentShowState(), ShowState::HideAnimation);
    EXPECT_TRUE(panel->Showing());
    EXPECT_GT(StepUntil(ShowState::Hide), 0);
    EXPECT_FALSE(panel->Showing());
    EXPECT_THAT(*journal, ElementsAre("self.changed(false)", "OnHideCompleted(off)", "completed"));
}

// The unanimated hide between the two runs switches the panel off so that it can be shown again.
TEST_F(ShowHidableTest, ClipCompletionFollowsTheAnimatorSpeed) {
    MakePanel(true);
    panel->anim->SetSpeed(2);
    panel->Show(true, nullptr);
    const int fast = StepUntil(ShowState::Show);
    panel->Hide(false, nullptr);
    panel->anim->SetSpeed(1);
    panel->Show(true, nullptr);
    const int normal = StepUntil(ShowState::Show);
    // Rules out the -1 that StepUntil gives on failure, which would otherwise pass the "less than
    // normal" check below.
    EXPECT_GT(fast, 0);
    EXPECT_LT(fast, normal);
}

TEST_F(ShowHidableTest, ShowOnAnActivePanelIsRejectedWhateverItsState) {
    struct Case {
        const char* name;
        bool animated;
        ShowState before;
    };
    const Case cases[] = {
        {"while showing", true, ShowState::ShowAnimation},
        {"when shown", false, ShowState::Show},
        {"while hiding", true, ShowState::HideAnimation},
        {"active from the scene", false, ShowState::Hide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal->clear();
        // The handle is empty in the first round; later rounds remove the panel of the previous
        // case so that each case starts from a new one.
        if (panel)
            world.DestroyImmediate(panel->Object());
        MakePanel(c.animated, c.before == ShowState::Hide);
        // Brings the panel to the wanted state by real calls. For "while hiding" it is shown at
        // once and then hidden with animation; for "active from the scene" no call is made, and
        // only the object's activity blocks the Show.
        if (c.before != ShowState::Hide)
            panel->Show(c.before == ShowState::ShowAnimation, nullptr);
        if (c.before == ShowState::HideAnimation)
            panel->Hide(true, nullptr);
        ASSERT_EQ(panel->CurrentShowState(), c.before);
        // Drops the entries made while preparing the case, so an empty journal below proves that
        // the rejected Show raised no event, hook or callback.
        journal->clear();

        EXPECT_THROW(panel->Show(false, Note("completed")), InvalidOperationException);
        EXPECT_EQ(panel->CurrentShowState(), c.before);
        EXPECT_TRUE(panel->Showing());
        EXPECT_THAT(*journal, IsEmpty());
    }
}

TEST_F(ShowHidableTest, HideOnAnInactivePanelIsRejected) {
    MakePanel(true);
    EXPECT_THROW(panel->Hide(true, Note("completed")), InvalidOperationException);
    EXPECT_EQ(panel->CurrentShowState(), ShowState::Hide);
    EXPECT_FALSE(panel->Showing());
    // Gives a wrongly scheduled completion one frame to appear before the journal is checked.
    world.RunFrame(FRAME);
    EXPECT_THAT(*journal, IsEmpty());
}

// The exception leaves the listener at the rejected Show, so the line after it does not run, yet
// Click itself returns normally and the message ends up in the log as an error. The first show is
// undisturbed and still completes.
TEST_F(ShowHidableTest, RejectedShowInAButtonHandlerStopsTheRestOfThatHandlerAndIsLogged) {
    MakePanel(true);
    panel->Show(true, nullptr);
    GameObject& buttonObject = world.CreateObject("Button");
    auto button = buttonObject.AddComponent<Button>();
    bool restRan = false;
    button->onClick.AddListener([&] {
        panel->Show(true, nullptr);
        restRan = true;
    });
    button->Click();
    EXPECT_FALSE(restRan);
    EXPECT_EQ(panel->CurrentShowState(), ShowState::ShowAnimation);
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
    EXPECT_EQ(Log::Lines().back().text, "Show: the panel Panel is already shown");
    EXPECT_GT(StepUntil(ShowState::Show), 0);
}

// Hiding takes over from a show in progress: the animator is in its Hide state as soon as the call
// returns, and the callback given to Show is dropped, not delayed.
TEST_F(ShowHidableTest, HideDuringTheShowAnimationEndsHiddenWithoutTheShowCompletion) {
    MakePanel(true);
    panel->Show(true, Note("show completed"));
    world.RunFrame(FRAME);
    panel->Hide(true, Note("hide completed"));
    EXPECT_EQ(panel->CurrentShowState(), ShowState::HideAnimation);
    EXPECT_EQ(panel->anim->GetCurrentAnimatorStateInfo(0).shortNameHash,
              Animator::StringToHash("Hide"));
    EXPECT_GT(StepUntil(ShowState::Hide), 0);
    // Runs on for 30 frames after the hide has ended, so a check left over from the interrupted
    // show would have time to fire and add its entries.
    for (int i = 0; i < 30; ++i)
        world.RunFrame(FRAME);
    EXPECT_FALSE(panel->Showing());
    EXPECT_THAT(*journal, ElementsAre("self.changed(true)", "self.changed(false)",
                                      "OnHideCompleted(off)", "hide completed"));
    EXPECT_FALSE(panel->GetComponent<LateCall>());
}

TEST_F(ShowHidableTest, ExitHidesWithAnimationAndNoCallback) {
    MakePanel(true);
    panel->Show(false, nullptr);
    journal->clear();
    panel->Exit();
    EXPECT_EQ(panel->CurrentShowState(), ShowState::HideAnimation);
    EXPECT_GT(StepUntil(ShowState::Hide), 0);
    EXPECT_THAT(*journal, ElementsAre("self.changed(false)", "OnHideCompleted(off)"));
}

// Completion depends on seeing the animator in its Show state. Here it has only a hide state, so
// the panel stays in ShowAnimation with its LateCall still pending; there is no timeout that
// forces the end.
TEST_F(ShowHidableTest, AnimatorWithoutAShowStateNeverCompletesAndKeepsWatching) {
    MakePanel(false);
    panel->anim = panel->Object().AddComponent<Animator>();
    panel->anim->AddState(AnimatorState::PanelHide());
    panel->Show(true, Note("completed"));
    EXPECT_EQ(StepUntil(ShowState::Show), -1);
    EXPECT_EQ(panel->CurrentShowState(), ShowState::ShowAnimation);
    auto watcher = panel->GetComponent<LateCall>();
    ASSERT_TRUE(watcher);
    EXPECT_TRUE(watcher->Pending());
    EXPECT_THAT(*journal, ElementsAre("self.changed(true)"));
}

TEST_F(ShowHidableTest, ShownAgainAfterAnAnimatedHideItIsWholeAgain) {
    MakePanel(true);
    panel->Show(false, nullptr);
    panel->Hide(true, nullptr);
    ASSERT_GT(StepUntil(ShowState::Hide), 0);
    // This show is not animated and no frame runs after it, so full alpha and scale must be back
    // by the time the call returns, whatever the hide clip left behind.
    panel->Show(false, nullptr);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(panel->Object()), 1.0f);
    EXPECT_FLOAT_EQ(panel->Object().LocalScale().x, 1.0f);
}

// Ties three objects, switched off at first like the panel itself, to the panel through handles,
// which test false once their object is destroyed.
class DependObjectsTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        MakePanel(true);
        for (const char* name : {"First", "Second", "Third"}) {
            GameObject& object = world.CreateObject(name);
            object.SetActive(false);
            panel->dependObjects.push_back(Handle<GameObject>(&object));
        }
    }

    // Leaves out destroyed objects, so the result gets shorter than the list: with "Second" gone
    // it has two entries, for "First" and "Third".
    std::vector<bool> Activity() const {
        std::vector<bool> out;
        for (const auto& object : panel->dependObjects)
            if (object)
                out.push_back(object->ActiveSelf());
        return out;
    }
};

TEST_F(DependObjectsTest, FollowThePanelsActivity) {
    panel->Show(true, nullptr);
    EXPECT_THAT(Activity(), ElementsAre(true, true, true));
    // The objects stay on for the whole hide animation and go off only with the panel, so they do
    // not vanish while it is still visible.
    panel->Hide(true, nullptr);
    EXPECT_THAT(Activity(), ElementsAre(true, true, true));
    ASSERT_GT(StepUntil(ShowState::Hide), 0);
    EXPECT_THAT(Activity(), ElementsAre(false, false, false));
}

// The middle object is destroyed on purpose: an update that stopped at the dead handle would still
// move "First" but leave "Third" behind.
TEST_F(DependObjectsTest, SkipADestroyedObjectAndStillMoveTheOthers) {
    panel->Show(false, nullptr);
    world.DestroyImmediate(*panel->dependObjects[1]);
    world.RunFrame(FRAME);
    panel->Hide(false, nullptr);
    EXPECT_THAT(Activity(), ElementsAre(false, false));
    panel->Show(false, nullptr);
    EXPECT_THAT(Activity(), ElementsAre(true, true));
}

TEST(ShowStateNameTest, NamesEveryState) {
    EXPECT_EQ(ShowStateName(ShowState::ShowAnimation), "ShowAnimation");
    EXPECT_EQ(ShowStateName(ShowState::Show), "Show");
    EXPECT_EQ(ShowStateName(ShowState::HideAnimation), "HideAnimation");
    EXPECT_EQ(ShowStateName(ShowState::Hide), "Hide");
}

} // namespace
