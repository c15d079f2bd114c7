/*
 * Fills the current world with the splash view and the objects that later scenes share. The
 * helpers each build one panel under a common canvas, attach its component and animator, leave it
 * inactive and return a handle. Build gathers those handles into one struct and passes it to
 * SharedUIManager, so every panel has to exist before that component is added. The splash camera
 * and canvas come first, then input, the shared panels, the managers and last the ad component.
 */
#include "app/SplashScene.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/KeyboardFocus.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HouseAdHost.h"
#include "game/ads/VideoAdsScript.h"
#include "game/common/UIFactory.h"
#include "game/common/UISprites.h"
#include "game/control/GameManager.h"
#include "game/layout/ScreenShotManager.h"
#include "game/storage/AudioManager.h"
#include "game/ui/ConsentPanel.h"
#include "game/ui/DailyRewardPanel.h"
#include "game/ui/FirstPlayHint.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/RateBanner.h"
#include "game/ui/RatingPopUp.h"
#include "game/ui/SharedUIManager.h"
#include "game/ui/Splash.h"
#include "game/ui/TutorialPanel.h"

#include <string>
#include <vector>

namespace {

// Higher than the splash canvas's order of 0, so the shared panels draw over the splash screen.
constexpr int SHARED_UI_SORTING_ORDER = 100;

Handle<LoadingPanel> BuildLoadingPanel(GameObject& holder) {
    GameObject& object =
        UIFactory::MakePanelObject(holder, "LoadingPanel", {0, 0}, UIFactory::CLEAR);
    // Alpha 1 makes the backdrop opaque, so whatever lies behind the panel is hidden while it
    // shows.
    object.AddComponent<Image>(nullptr, Rgba{0.07f, 0.08f, 0.12f, 1});
    auto title = UIFactory::MakeText(object, "LoadingTitleText", "Blocks", 72, {0, 60}, {480, 110});
    title->bold = true;
    UIFactory::MakeText(object, "LoadingText", "Loading...", 30, {0, -40}, {480, 50})->color =
        UIFactory::DIM_TEXT_COLOR;
    auto panel = object.AddComponent<LoadingPanel>();
    panel->anim = UIFactory::PanelAnimator(panel->Object());
    object.SetActive(false);
    return panel;
}

Handle<ConsentPanel> BuildConsentPanel(GameObject& holder) {
    // MakeDialogObject returns the inner card, and the card's parent is the whole dialog. Texts
    // and buttons go on the card, while the panel component, the animator and SetActive work on
    // the parent, so hiding the dialog takes everything with it. The other dialogs below follow
    // the same split.
    GameObject& card = UIFactory::MakeDialogObject(holder, "ConsentPanel", {470, 560});
    GameObject& object = *card.Parent();
    UIFactory::MakeText(card, "ConsentTitleText", "Ads that fit you?", 38, {0, 210}, {420, 60})
        ->bold = true;
    UIFactory::MakeText(
        card, "ConsentMessageText",
        "We show ads to keep the game free. May our ad partner use data from this device to "
        "show ads that suit you? You can read how we handle data in our privacy policy.",
        24, {0, 60}, {410, 220})
        ->color = UIFactory::DIM_TEXT_COLOR;
    // The button and the panel need each other: the panel's constructor takes the button, and the
    // click action calls the panel. So the button is made with an empty action, and the listener
    // is added once the panel exists.
    auto policy = UIFactory::MakeButton(card, "PolicyButton", "Privacy policy", {0, -90}, {260, 56},
                                        {}, UIFactory::QUIET_BUTTON_COLOR);
    auto panel = object.AddComponent<ConsentPanel>(policy);
    panel->anim = UIFactory::PanelAnimator(panel->Object());
    policy->onClick.AddListener([panel] { panel->OnClickPrivacy(); });
    // The lambdas capture the panel's handle by value, so they don't depend on this function's
    // locals after it returns. Centred at -105 and 105 with a width of 180, the two buttons span
    // -195 to -15 and 15 to 195, which leaves a gap of 30 and stays inside the card's half width
    // of 235.
    UIFactory::MakeButton(
        card, "NoButton", "No", {-105, -200}, {180, 76}, [panel] { panel->OnClickNo(); },
        UIFactory::QUIET_BUTTON_COLOR);
    UIFactory::MakeButton(card, "YesButton", "Yes", {105, -200}, {180, 76},
                          [panel] { panel->OnClickYes(); });
    object.SetActive(false);
    return panel;
}

Handle<PopUpPanel> BuildPopUpPanel(GameObject& holder) {
    GameObject& card = UIFactory::MakeDialogObject(holder, "PopUpPanel", {470, 420});
    GameObject& object = *card.Parent();
    // Title, message and button labels start empty, and the panel receives the handles to all of
    // them, because this one dialog serves different messages.
    auto title = UIFactory::MakeText(card, "PopUpTitleText", "", 38, {0, 150}, {420, 60});
    title->bold = true;
    auto message = UIFactory::MakeText(card, "PopUpMessageText", "", 26, {0, 40}, {410, 150});
    message->color = UIFactory::DIM_TEXT_COLOR;
    std::vector<Handle<Button>> slots;
    // The centres fall at -140, 0 and 140. With a width of 124 that leaves 16 between neighbours,
    // and the outer edges at 202 stay within the card's 235. A wider button or a fourth slot needs
    // new spacing.
    for (int i = 0; i < 3; ++i)
        slots.push_back(UIFactory::MakeButton(card, "PopUpButton" + std::to_string(i), "",
                                              {-140.0f + 140.0f * static_cast<float>(i), -150},
                                              {124, 70}));
    auto panel = object.AddComponent<PopUpPanel>(title, message, slots);
    panel->anim = UIFactory::PanelAnimator(panel->Object());
    object.SetActive(false);
    return panel;
}

Handle<RatingPopUp> BuildRatingPopUp(GameObject& holder) {
    GameObject& card = UIFactory::MakeDialogObject(holder, "RatingPopUp", {470, 400});
    GameObject& object = *card.Parent();
    UIFactory::MakeText(card, "RatingTitleText", "Enjoying the game?", 38, {0, 130}, {420, 60})
        ->bold = true;
    UIFactory::MakeText(card, "RatingMessageText", "A rating helps a lot. It takes a moment.", 26,
                        {0, 40}, {410, 100})
        ->color = UIFactory::DIM_TEXT_COLOR;
    // The panel comes before its buttons here: its constructor needs none of them, while both
    // click actions need its handle.
    auto panel = object.AddComponent<RatingPopUp>();
    panel->anim = UIFactory::PanelAnimator(panel->Object());
    UIFactory::MakeButton(
        card, "LaterButton", "Later", {-105, -120}, {180, 76}, [panel] { panel->OnClickLater(); },
        UIFactory::QUIET_BUTTON_COLOR);
    UIFactory::MakeButton(card, "RateButton", "Rate", {105, -120}, {180, 76},
                          [panel] { panel->OnClickRate(); });
    object.SetActive(false);
    return panel;
}

Handle<DailyRewardPanel> BuildDailyRewardPanel(GameObject& holder) {
    GameObject& card = UIFactory::MakeDialogObject(holder, "DailyRewardPanel", {470, 420});
    GameObject& object = *card.Parent();
    UIFactory::MakeText(card, "DailyRewardTitleText", "Daily reward", 38, {0, 150}, {420, 60})
        ->bold = true;
    auto coins = UIFactory::MakeText(card, "DailyRewardCoinsText", "0", 64, {0, 40}, {300, 90});
    // Neither button gets a click action here; both handles go to the panel's constructor together
    // with the coin text.
    auto collect = UIFactory::MakeButton(card, "CollectButton", "Collect", {-105, -140}, {180, 76});
    auto twice = UIFactory::MakeButton(card, "DoubleButton", "Double", {105, -140}, {180, 76});
    auto panel = object.AddComponent<DailyRewardPanel>(collect, twice, coins);
    panel->anim = UIFactory::PanelAnimator(panel->Object());
    object.SetActive(false);
    return panel;
}

// The first-play hint's panel: a card under the score bar and the hand, none of it taking
// pointer hits, so the game stays playable beneath it.
Handle<Game::TutorialPanel> BuildTutorialPanel(GameObject& holder) {
    GameObject& object =
        UIFactory::MakePanelObject(holder, "TutorialPanel", {0, 0}, UIFactory::CLEAR);
    // Below the board; the hint moves it each frame to where it covers no tray shape.
    GameObject& card =
        UIFactory::MakeRect(object, Game::FirstPlayHint::CARD_NAME, {0, 262}, {440, 56}, {0.5f, 0});
    auto cardImage = card.AddComponent<Image>(UISprites::RoundedRect(), UIFactory::PANEL_COLOR);
    // Sliced drawing keeps the rounded corners at their own size while the middle stretches to the
    // card's 440 by 56.
    cardImage->type = Image::Type::Sliced;
    cardImage->raycastTarget = false;
    UIFactory::MakeText(card, "TutorialText", "Drag a shape onto the board", 26, {0, 0}, {0, 0})
        ->bold = true;
    GameObject& hand = UIFactory::MakeRect(object, Game::FirstPlayHint::HAND_NAME, {0, 0},
                                           {UISprites::HAND_SIZE, UISprites::HAND_SIZE}, {0, 0});
    // With the pivot on the fingertip, placing the hand at a point puts the fingertip there, not
    // the middle of the picture.
    hand.GetComponent<RectTransform>()->pivot = {UISprites::HAND_FINGERTIP_X,
                                                 UISprites::HAND_FINGERTIP_Y};
    hand.AddComponent<Image>(UISprites::Hand())->raycastTarget = false;
    // The hand is switched off separately from the panel, so activating the panel alone doesn't
    // show it.
    hand.SetActive(false);
    auto panel = object.AddComponent<Game::TutorialPanel>();
    panel->anim = UIFactory::PanelAnimator(panel->Object());
    object.SetActive(false);
    return panel;
}

// Each persistent component alone on its root: a duplicate destroys its whole object.
template <class T> void AddPersistent(const char* name) {
    // Nothing here marks the object to outlive the scene, as Build does for the event system and
    // the ad object; that is left to T.
    World::Current().CreateObject(name).AddComponent<T>();
}

} // namespace

void SplashScene::Build() {
    World& world = World::Current();
    world.CreateObject("Main Camera").AddComponent<Camera>();

    GameObject& splashCanvas = UIFactory::MakeCanvas("SplashCanvas", 0);
    // The backdrop is a plain opaque colour without a sprite, and it takes no pointer hits.
    splashCanvas.AddComponent<Image>(nullptr, Rgba{0.08f, 0.09f, 0.13f, 1})->raycastTarget = false;
    // No title of its own: the loading screen that fades in over it brings the game's one title.
    world.CreateObject("Splash").AddComponent<Splash>();

    // Input handling and keyboard focus share one object that survives scene loads, so later
    // scenes keep using it.
    GameObject& events = world.CreateObject("EventSystem");
    events.AddComponent<EventSystem>();
    events.AddComponent<KeyboardFocus>()->ringSprite = UISprites::FocusRing();
    events.DontDestroyOnLoad();

    GameObject& holder = UIFactory::MakeCanvas("SharedUIManager", SHARED_UI_SORTING_ORDER);
    SharedUIManager::Panels panels;
    panels.popUpPanel = BuildPopUpPanel(holder);
    panels.ratingPopUp = BuildRatingPopUp(holder);
    panels.dailyRewardPanel = BuildDailyRewardPanel(holder);
    panels.tutorialPanel = BuildTutorialPanel(holder);
    panels.consentPanel = BuildConsentPanel(holder);
    panels.loadingPanel = BuildLoadingPanel(holder);
    // The struct is complete at this point; a panel added to it later than this line would not be
    // in what the manager was given.
    holder.AddComponent<SharedUIManager>(panels);

    AddPersistent<MyGame::GameManager>("GameManager");
    AddPersistent<AdsManager>("AdsManager");
    AddPersistent<AudioManager>("AudioManager");
    AddPersistent<ScreenShotManager>("ScreenShotManager");

    // The house banner shows the game's own art and offers the rating prompt.
    HouseAdHost::SetBannerContent(&RateBanner::Build);
    // The banner content is registered before this component is created, so it is already in place
    // when the component starts.
    GameObject& ads = world.CreateObject("VideoAdsScript");
    ads.AddComponent<VideoAdsScript>();
    ads.DontDestroyOnLoad();
}
