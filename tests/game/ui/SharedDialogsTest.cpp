/*
 * Puts the loading, consent, pop-up and rating dialogs on one holder canvas and checks their show
 * states, the answers they store and the URLs they open. The fixture builds the panels between
 * BeginBuild and EndBuild, hands them to a single SharedUIManager and adds an AdsManager. Tests
 * then click buttons, call the panels' handlers directly, or start from GameManager and Splash,
 * and move time on with Step and Settle. Many cases send a second click while the hide animation
 * is still running, because a panel stays active and clickable until that animation ends.
 */
#include "UITestSupport.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "game/ads/AdsManager.h"
#include "game/control/GameManager.h"
#include "game/storage/PrefManager.h"
#include "game/ui/ConsentPanel.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/RatingButton.h"
#include "game/ui/RatingPopUp.h"
#include "game/ui/SharedUIManager.h"
#include "game/ui/Splash.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// The shared dialogs on a persistent holder, as the first scene builds them, with the consent
// and rating answers bound to their buttons.
class SharedDialogs : public UIFixture {
protected:
    // The base SetUp comes first because it makes the canvas and prepares the world used here.
    // Each panel gets its component and animator and is then switched off; left active, it would
    // make the first Show throw, since showing an active panel is rejected.
    void SetUp() override {
        UIFixture::SetUp();
        world.SetBackend(&backend);
        world.BeginBuild();
        holder = &UIFactory::MakeCanvas("SharedUI", 10);

        auto& loadingObject =
            UIFactory::MakePanelObject(*holder, "LoadingPanel", {0, 0}, UIFactory::PANEL_COLOR);
        loading = loadingObject.AddComponent<LoadingPanel>();
        loading->anim = UIFactory::PanelAnimator(loading->Object());
        loadingObject.SetActive(false);

        auto& consentObject =
            UIFactory::MakePanelObject(*holder, "ConsentPanel", {460, 520}, UIFactory::PANEL_COLOR);
        // The policy button is made before the panel because the panel's constructor takes it. Yes
        // and No come after, since their handlers copy the consent handle at creation and would
        // otherwise capture an empty one.
        auto policy =
            UIFactory::MakeButton(consentObject, "PolicyButton", "Privacy", {0, -60}, {200, 60});
        consent = consentObject.AddComponent<ConsentPanel>(policy);
        consent->anim = UIFactory::PanelAnimator(consent->Object());
        yes = UIFactory::MakeButton(consentObject, "YesButton", "Yes", {100, -180}, {160, 80},
                                    [c = consent] { c->OnClickYes(); });
        no = UIFactory::MakeButton(consentObject, "NoButton", "No", {-100, -180}, {160, 80},
                                   [c = consent] { c->OnClickNo(); });
        consentObject.SetActive(false);

        auto& popUpObject =
            UIFactory::MakePanelObject(*holder, "PopUpPanel", {460, 420}, UIFactory::PANEL_COLOR);
        auto title =
            UIFactory::MakeText(popUpObject, "PopUpTitleText", "", 40, {0, 140}, {400, 60});
        auto message =
            UIFactory::MakeText(popUpObject, "PopUpMessageText", "", 28, {0, 40}, {400, 120});
        // The x positions come out as -140, 0 and 140, so slot 0 is the leftmost button and the
        // index order in the vector is the order on screen.
        for (int i = 0; i < 3; ++i)
            slots.push_back(
                UIFactory::MakeButton(popUpObject, "PopUpButton" + std::to_string(i), "",
                                      {-140.0f + 140.0f * static_cast<float>(i), -140}, {120, 70}));
        popUp = popUpObject.AddComponent<PopUpPanel>(title, message, slots);
        popUp->anim = UIFactory::PanelAnimator(popUp->Object());
        popUpObject.SetActive(false);

        auto& ratingObject =
            UIFactory::MakePanelObject(*holder, "RatingPopUp", {460, 420}, UIFactory::PANEL_COLOR);
        rating = ratingObject.AddComponent<RatingPopUp>();
        rating->anim = UIFactory::PanelAnimator(rating->Object());
        ratingObject.SetActive(false);

        SharedUIManager::Panels panels;
        panels.loadingPanel = loading;
        panels.consentPanel = consent;
        panels.popUpPanel = popUp;
        panels.ratingPopUp = rating;
        holder->AddComponent<SharedUIManager>(panels);
        adsManager = world.CreateObject("Ads").AddComponent<AdsManager>();
        world.EndBuild();
    }

    HeadlessBackend backend;
    GameObject* holder = nullptr;
    Handle<LoadingPanel> loading;
    Handle<ConsentPanel> consent;
    Handle<Button> yes, no;
    Handle<PopUpPanel> popUp;
    std::vector<Handle<Button>> slots;
    Handle<RatingPopUp> rating;
    Handle<AdsManager> adsManager;
};

// Yes starts the hide, so the click on No lands in HideAnimation and must be ignored. The default
// of -1 tells "nothing stored" apart from a stored 0 or 1, and the value is read again after
// Settle to catch a late overwrite.
TEST_F(SharedDialogs, ConsentYesThenNoDuringTheHideStoresOnlyTheFirstAnswer) {
    consent->Show(false, nullptr);
    yes->Click();
    no->Click();
    EXPECT_EQ(store.GetInt("ConsentActive", -1), 1);
    EXPECT_TRUE(adsManager->Initialized());
    EXPECT_EQ(consent->CurrentShowState(), ShowState::HideAnimation);
    Settle();
    EXPECT_EQ(consent->CurrentShowState(), ShowState::Hide);
    EXPECT_EQ(store.GetInt("ConsentActive", -1), 1);
}

TEST_F(SharedDialogs, PolicyButtonFollowsTheSettingsAndOpeningItKeepsTheConsentOpen) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        // The flag and the settings are written before the panel is added, because the button's
        // activity is checked right after AddComponent with no frame in between.
        policyEnabled = enabled;
        WriteSettings(2, 4);
        auto& object = world.CreateObject("Consent", canvas);
        auto policy = UIFactory::MakeButton(object, "PolicyButton", "Privacy", {0, 0}, {100, 50});
        object.AddComponent<ConsentPanel>(policy);
        EXPECT_EQ(policy->Object().ActiveSelf(), enabled);
    }
    // Goes back to the fixture's own panel and calls its handler directly. Opening the policy is
    // not an answer: the panel stays in Show and no consent counts as set up.
    consent->Show(false, nullptr);
    consent->OnClickPrivacy();
    EXPECT_THAT(backend.OpenedUrls(), ElementsAre("https://example.com/policy"));
    EXPECT_EQ(consent->CurrentShowState(), ShowState::Show);
    EXPECT_FALSE(AdsManager::HaveSetupConsent());
}

TEST_F(SharedDialogs, ConfirmationFillsTwoSlotsHidesTheRestAndAnswersOnceOnADoubleTap) {
    std::vector<bool> answers;
    popUp->ShowAsConfirmation("Quit?", "Really?", [&](bool answer) { answers.push_back(answer); });
    EXPECT_TRUE(slots[0]->Object().ActiveSelf());
    EXPECT_TRUE(slots[1]->Object().ActiveSelf());
    EXPECT_FALSE(slots[2]->Object().ActiveSelf());
    EXPECT_EQ(slots[0]->Object().GetComponentInChildren<Text>(true)->GetText(), "No");
    EXPECT_EQ(slots[1]->Object().GetComponentInChildren<Text>(true)->GetText(), "Yes");

    // Three clicks give one answer. The first click on Yes reports true and starts the hide; the
    // second Yes and the late No arrive during HideAnimation and must add nothing to the list.
    slots[1]->Click();
    slots[1]->Click();
    slots[0]->Click();
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_EQ(popUp->CurrentShowState(), ShowState::HideAnimation);
}

// The title is still "First" after the throw, so the check for an open pop-up has to come before
// the view model is replaced. Otherwise the visible dialog would change its text and buttons under
// the player.
TEST_F(SharedDialogs, ConfirmationOnAnOpenPopUpIsRejectedAndChangesNothing) {
    popUp->ShowAsConfirmation("First", "", nullptr);
    EXPECT_ANY_THROW(popUp->ShowAsConfirmation("Second", "", nullptr));
    EXPECT_EQ(popUp->MViewModel().Title, "First");
}

TEST_F(SharedDialogs, RewritingTheViewModelKeepsOnlyTheLastListenerOfEachSlot) {
    int first = 0, second = 0;
    // Both models fill slot 0. If the second write only added its listener, one click would raise
    // both counters; the old listener must go, leaving first at 0 and second at 1.
    popUp->SetMViewModel({"A", "", {{"One", [&] { ++first; }}}});
    popUp->SetMViewModel({"B", "", {{"Two", [&] { ++second; }}}});
    popUp->Show(false, nullptr);
    slots[0]->Click();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // With an empty button list no slot is in use, so each of the three must be switched off,
    // including slot 0 that was filled before.
    popUp->SetMViewModel({"C", "", {}});
    for (const auto& slot : slots)
        EXPECT_FALSE(slot->Object().ActiveSelf());
}

// The button hangs on the canvas and not under the pop-up, so destroying the pop-up leaves it
// alive with whatever listener it was given. Clicking it must then neither run the action nor
// touch the destroyed panel.
TEST_F(SharedDialogs, ASlotButtonThatOutlivesItsPopUpDoesNothingWhenClicked) {
    auto outside = UIFactory::MakeButton(*canvas, "OutsideButton", "", {0, 0}, {120, 70});
    auto& object =
        UIFactory::MakePanelObject(*holder, "OtherPopUp", {460, 420}, UIFactory::PANEL_COLOR);
    auto other = object.AddComponent<PopUpPanel>(Handle<Text>(), Handle<Text>(),
                                                 std::vector<Handle<Button>>{outside});
    int clicks = 0;
    other->SetMViewModel({"T", "", {{"Go", [&] { ++clicks; }}}});
    world.DestroyImmediate(object);
    Step();
    outside->Click();
    EXPECT_EQ(clicks, 0);
}

// The comparison is strict: with the starting minimum, 5 games are not enough and 6 are. The same
// edge is checked again at 56 and 57 once "later" has moved the minimum.
TEST_F(SharedDialogs, RatingIsAvailableOnlyAfterMoreGamesThanTheNextMinimumAndUntilRated) {
    const struct {
        int games;
        bool available;
    } before[] = {{5, false}, {6, true}};
    for (const auto& c : before) {
        MyGame::GameManager::SetTOTAL_GAME_COUNT(c.games);
        EXPECT_EQ(RatingPopUp::Available(), c.available) << c.games;
    }
    rating->Show(false, nullptr);
    rating->OnClickLater();
    rating->OnClickLater();
    // The count was 6 when "later" was pressed, and the new minimum is 50 above it. The second
    // press falls into the hide and must not move it further.
    EXPECT_EQ(RatingPopUp::NEXT_MIN_COUNT(), 56);
    for (const auto& c : {std::pair{56, false}, std::pair{57, true}}) {
        MyGame::GameManager::SetTOTAL_GAME_COUNT(c.first);
        EXPECT_EQ(RatingPopUp::Available(), c.second) << c.first;
    }
    // At the largest count, "later" holds the next minimum at the int maximum.
    MyGame::GameManager::SetTOTAL_GAME_COUNT(2147483647);
    // The panel is still hiding from the earlier press, and Show throws on an active panel, so
    // frames run until it is off. The limit of 600 keeps a stuck panel from hanging the test.
    for (int frame = 0; frame < 600 && rating->CurrentShowState() != ShowState::Hide; ++frame)
        Step();
    rating->Show(false, nullptr);
    rating->OnClickLater();
    EXPECT_EQ(RatingPopUp::NEXT_MIN_COUNT(), 2147483647);
    RatingButton::OpenUrl();
    EXPECT_TRUE(RatingButton::Rated());
    EXPECT_EQ(store.GetInt("Rated", -1), 1);
    EXPECT_FALSE(RatingPopUp::Available());
    EXPECT_THAT(backend.OpenedUrls(), ElementsAre("https://apps.example.com/app/id123456789"));
}

TEST_F(SharedDialogs, RateAnswersOnceOnADoubleTap) {
    rating->Show(false, nullptr);
    rating->OnClickRate();
    rating->OnClickRate();
    EXPECT_EQ(backend.OpenedUrls().size(), 1u);
}

TEST_F(SharedDialogs, LoadingScreenCoversTheLoadAndDisappearsOverTheNewScene) {
    int builds = 0;
    world.RegisterScene("Main", [&] { ++builds; });
    MyGame::GameManager::LoadGame(true, 1.0f);
    EXPECT_EQ(loading->CurrentShowState(), ShowState::ShowAnimation);
    EXPECT_FLOAT_EQ(loading->Speed(), 1.0f);
    // A second request while the first is still covering the screen throws, and the final count of
    // one build shows that it queued no extra load.
    EXPECT_ANY_THROW(MyGame::GameManager::LoadGame(true, 1.0f));
    int framesBeforeLoad = 0;
    // Counts the frames until the scene builder runs. At least 10 must pass, which proves that the
    // load waits behind the appearing panel; by the frame that builds the scene, the panel is
    // already hiding.
    while (builds == 0 && framesBeforeLoad < 120) {
        Step();
        ++framesBeforeLoad;
    }
    EXPECT_EQ(builds, 1);
    EXPECT_GE(framesBeforeLoad, 10);
    EXPECT_EQ(loading->CurrentShowState(), ShowState::HideAnimation);
    Settle();
    EXPECT_EQ(loading->CurrentShowState(), ShowState::Hide);
    EXPECT_EQ(builds, 1);
}

TEST_F(SharedDialogs, LoadWithoutTheLoadingScreenHappensAtTheEndOfTheFrame) {
    int builds = 0;
    world.RegisterScene("Main", [&] { ++builds; });
    MyGame::GameManager::LoadScene("Main", false, 1.0f);
    Step();
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(loading->Showing());
}

TEST_F(SharedDialogs, SplashAsksForConsentOnTheFirstRunAndOpensTheGameOnceAnswered) {
    int builds = 0;
    world.RegisterScene("Main", [&] { ++builds; });
    world.CreateObject("Splash").AddComponent<Splash>();
    Step();
    EXPECT_EQ(consent->CurrentShowState(), ShowState::ShowAnimation);
    // Waits well past the consent panel's clip without answering, to show that Splash keeps
    // waiting and does not start the load by itself.
    Settle();
    EXPECT_FALSE(loading->Showing());
    yes->Click();
    Step();
    EXPECT_TRUE(loading->Showing());
    Settle();
    EXPECT_EQ(builds, 1);
}

TEST_F(SharedDialogs, SplashOfALaterRunRequestsTheGameInItsFirstStep) {
    // A stored refusal is an answer too, so Splash must skip the dialog and go straight to the
    // loading screen.
    AdsManager::SetConsentActive(false);
    world.CreateObject("Splash").AddComponent<Splash>();
    Step();
    EXPECT_FALSE(consent->Showing());
    EXPECT_EQ(loading->CurrentShowState(), ShowState::ShowAnimation);
}

} // namespace
