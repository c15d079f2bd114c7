/*
 * Builds the game's interface and fits the camera to the screen's shape. Build first gives the
 * camera its table of view widths, then makes the backdrop, the canvas and the panels, and last
 * the UIManager, which takes the handles of three of them. Each panel follows one pattern: make
 * the root and its texts, add the panel component with the handles it needs, then make the buttons
 * whose callbacks call that component. Objects are made in World::Current(), so the right world
 * has to be current during the whole call.
 */
#include "app/GameScreens.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextAnchor.h"
#include "game/common/Constants.h"
#include "game/common/UIFactory.h"
#include "game/common/UISprites.h"
#include "game/layout/AutoCameraSizer.h"
#include "game/layout/SnapToNearestGrid.h"
#include "game/layout/SpriteRenderReSizer.h"
#include "game/layout/WorldWidthImage.h"
#include "game/storage/StoredSwitch.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/LevelCompletePanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/MorePanel.h"
#include "game/ui/SettingSwitch.h"
#include "game/ui/UIManager.h"

#include <utility>
#include <vector>

using namespace Game;

namespace {

constexpr float TOP_BAR_HEIGHT = 150;
// Wider than the widest view in Build's table, which is 16 x 16/9, about 28.4 units, so no edge of
// the backdrop shows there.
constexpr float BACKDROP_WORLD_SIZE = 40;
constexpr Rgba NEW_BEST_COLOR{1.0f, 0.82f, 0.30f, 1};
constexpr Rgba NEW_BEST_TEXT_COLOR{0.16f, 0.11f, 0.02f, 1};

Handle<GamePlayPanel> BuildGamePlayPanel(GameObject& canvas) {
    GameObject& object =
        UIFactory::MakePanelObject(canvas, "GamePlayPanel", {0, 0}, UIFactory::CLEAR);
    GameObject& bar =
        UIFactory::MakeRect(object, "TopBar", {0, 0}, {0, TOP_BAR_HEIGHT}, UIFactory::TOP);
    // Replaces the placement MakeRect gave. The anchors span the parent's top edge from left to
    // right, so a sizeDelta of 0 across means the full width, while the height stays
    // TOP_BAR_HEIGHT. The pivot at the top centre makes the bar hang down from that edge.
    auto barRect = bar.GetComponent<RectTransform>();
    barRect->anchorMin = {0, 1};
    barRect->anchorMax = {1, 1};
    barRect->pivot = {0.5f, 1};
    barRect->sizeDelta = {0, TOP_BAR_HEIGHT};
    bar.AddComponent<SnapToNearestGrid>(SnapToNearestGrid::Edge::Bottom);

    auto score = UIFactory::MakeText(bar, "ScoreText", "0", 96, {0, -20}, {320, 120}, {0.5f, 0.5f});
    score->bold = true;
    auto best = UIFactory::MakeText(bar, "BestText", "0", 30, {0, -40}, {240, 44}, UIFactory::TOP);
    best->color = UIFactory::DIM_TEXT_COLOR;
    UIFactory::MakeText(bar, "BestLabelText", "BEST", 20, {0, -14}, {240, 28}, UIFactory::TOP)
        ->color = UIFactory::DIM_TEXT_COLOR;

    // The component takes the two text handles, so the texts are made before it, and the button
    // below captures the component's handle, so it is made after it.
    auto panel = object.AddComponent<GamePlayPanel>(score, best);
    panel->anim = UIFactory::PanelAnimator(panel->Object());

    UIFactory::MakeButton(bar, "MoreButton", "...", {-52, -52}, {76, 76},
                          [panel] { panel->OnClickMore(); }, UIFactory::QUIET_BUTTON_COLOR, {1, 1});
    // The callback is left empty: the switch component added below gets the stored setting and the
    // two pictures instead, the one for on first.
    auto sound = UIFactory::MakeButton(bar, "SoundButton", "", {52, -52}, {64, 64}, {},
                                       UIFactory::TEXT_COLOR, {0, 1});
    // The switch shows its state as the button's own picture.
    auto soundImage = sound->TargetImage();
    soundImage->sprite = UISprites::SoundOn();
    soundImage->type = Image::Type::Simple;
    sound->Object().AddComponent<SettingSwitch>(
        StoredSwitch::Sound(), std::array{UISprites::SoundOn(), UISprites::SoundOff()});

    // Up from the first frame whether or not UIManager sees GameStarted, and reported as shown.
    object.SetActive(false);
    panel->Show(false, nullptr);

    GameObject& divider = UIFactory::MakeRect(bar, "BoardDivider", {0, 0}, {200, 4}, {0.5f, 0});
    // Decoration only: as no raycast target, it doesn't take pointer hits from what lies under it.
    divider.AddComponent<Image>(UISprites::Divider(), Rgba{1, 1, 1, 0.12f})->raycastTarget = false;
    divider.AddComponent<WorldWidthImage>(Constants::WORLD_SIZE);
    return panel;
}

// One row of the settings: a label on the left, the setting's switch on the right.
void BuildSwitchRow(GameObject& card, const std::string& name, const std::string& label, float y,
                    StoredSwitch setting) {
    // Offsets count from the card's centre. The label is 220 wide around x = -70, so it runs from
    // -180 to 40, and the switch is centred at 110, to its right. Left alignment makes the labels
    // of all rows start at the same x.
    auto text = UIFactory::MakeText(card, name + "Text", label, 30, {-70, y}, {220, 50});
    text->alignment = TextAnchor::MiddleLeft;
    auto button = UIFactory::MakeButton(card, name, "", {110, y},
                                        {UISprites::SWITCH_WIDTH, UISprites::SWITCH_HEIGHT}, {},
                                        UIFactory::TEXT_COLOR);
    auto image = button->TargetImage();
    // The image starts with the picture for on. The array below has to keep the same order, on
    // before off, as the sound button's does.
    image->sprite = UISprites::SwitchOn();
    image->type = Image::Type::Simple;
    button->Object().AddComponent<SettingSwitch>(
        setting, std::array{UISprites::SwitchOn(), UISprites::SwitchOff()});
}

Handle<MorePanel> BuildMorePanel(GameObject& canvas) {
    GameObject& card = UIFactory::MakeDialogObject(canvas, "MorePanel", {440, 680});
    // The card is only the visible box. Its parent is the panel's root, which carries the
    // component and is switched on and off, so the card goes with it.
    GameObject& object = *card.Parent();
    UIFactory::MakeText(card, "MoreTitleText", "Paused", 44, {0, 280}, {400, 70})->bold = true;
    auto panel = object.AddComponent<MorePanel>();
    panel->anim = UIFactory::PanelAnimator(panel->Object());
    // Rows are 65 apart: 200, 135, 70, 5. One more at -60 would have a label ending at -85, 10
    // above the Restart button, whose top is at -135 + 40 = -95. A row beyond that needs the
    // buttons moved or the card made taller.
    BuildSwitchRow(card, "MoreSoundSwitch", "Sound", 200, StoredSwitch::Sound());
    BuildSwitchRow(card, "MoreHapticsSwitch", "Vibration", 135, StoredSwitch::Haptics());
    BuildSwitchRow(card, "MoreSymbolsSwitch", "Symbols", 70, StoredSwitch::ColorSymbols());
    BuildSwitchRow(card, "MoreMotionSwitch", "Less motion", 5, StoredSwitch::ReduceMotion());
    // The callback holds its own copy of the panel's handle, as it runs long after this function
    // has returned.
    UIFactory::MakeButton(card, "MoreRestartButton", "Restart", {0, -135}, {280, 80},
                          [panel] { panel->OnClickRestart(); });
    UIFactory::MakeButton(
        card, "MoreCloseButton", "Continue", {0, -240}, {280, 80}, [panel] { panel->Exit(); },
        UIFactory::QUIET_BUTTON_COLOR);
    object.SetActive(false);
    return panel;
}

Handle<GameOverPanel> BuildGameOverPanel(GameObject& canvas) {
    GameObject& card = UIFactory::MakeDialogObject(canvas, "GameOverPanel", {440, 520});
    GameObject& object = *card.Parent();
    UIFactory::MakeText(card, "GameOverTitleText", "Game over", 46, {0, 200}, {400, 70})->bold =
        true;
    UIFactory::MakeText(card, "GameOverScoreLabelText", "SCORE", 22, {0, 130}, {300, 34})->color =
        UIFactory::DIM_TEXT_COLOR;
    // Starts empty, like the best score below, because the panel gets both handles and there is no
    // score to show yet.
    auto score = UIFactory::MakeText(card, "GameOverScoreText", "", 96, {0, 60}, {360, 110});
    score->bold = true;
    UIFactory::MakeText(card, "GameOverBestLabelText", "BEST", 22, {0, -20}, {300, 34})->color =
        UIFactory::DIM_TEXT_COLOR;
    auto best = UIFactory::MakeText(card, "GameOverBestText", "", 44, {0, -64}, {300, 60});
    // A gold badge on the card's top edge, shown with the scores when this game set the best.
    GameObject& badge = UIFactory::MakeRect(card, "NewBestBadge", {0, 260}, {210, 52});
    auto badgeImage = badge.AddComponent<Image>(UISprites::RoundedRect(), NEW_BEST_COLOR);
    // Sliced keeps the rounded corners in shape while the middle stretches to 210 x 52.
    badgeImage->type = Image::Type::Sliced;
    badgeImage->raycastTarget = false;
    auto newBest = UIFactory::MakeText(badge, "NewBestText", "New best!", 28, {0, 0}, {0, 0});
    newBest->bold = true;
    newBest->color = NEW_BEST_TEXT_COLOR;
    // Hidden separately from the panel, so showing the panel doesn't bring up the badge. The panel
    // gets its handle to switch it on.
    badge.SetActive(false);
    // Best comes before score here, the other way round from GamePlayPanel above. Both handles
    // have the same type, so swapping them would compile and show each number under the other's
    // label.
    auto panel = object.AddComponent<GameOverPanel>(best, score, Handle<GameObject>(&badge));
    panel->anim = UIFactory::PanelAnimator(panel->Object());
    UIFactory::MakeButton(card, "GameOverRestartButton", "Play again", {0, -180}, {300, 84},
                          [panel] { panel->OnClickRestart(); });
    object.SetActive(false);
    return panel;
}

// Returns no handles, since Build passes neither of these panels to UIManager. Both start hidden.
void BuildIdlePanels(GameObject& canvas) {
    GameObject& menuCard = UIFactory::MakeDialogObject(canvas, "MenuPanel", {440, 400});
    GameObject& menu = *menuCard.Parent();
    UIFactory::MakeText(menuCard, "MenuTitleText", "Blocks", 56, {0, 110}, {400, 80})->bold = true;
    auto menuPanel = menu.AddComponent<MenuPanel>();
    menuPanel->anim = UIFactory::PanelAnimator(menuPanel->Object());
    UIFactory::MakeButton(menuCard, "MenuPlayButton", "Play", {0, -60}, {280, 84},
                          [menuPanel] { menuPanel->Exit(); });
    menu.SetActive(false);

    GameObject& wishCard = UIFactory::MakeDialogObject(canvas, "LevelCompletePanel", {440, 240});
    GameObject& wish = *wishCard.Parent();
    auto words = UIFactory::MakeText(wishCard, "WishText", "", 52, {0, 0}, {400, 120});
    words->bold = true;
    // The text is made empty and handed over together with the words to choose from, so a new wish
    // only has to be added to this list.
    auto wishPanel = wish.AddComponent<LevelCompletePanel>(
        words,
        std::vector<std::string>{"Great!", "Amazing!", "Excellent!", "Superb!", "Well done!"});
    wishPanel->anim = UIFactory::PanelAnimator(wishPanel->Object());
    wish.SetActive(false);
}

// A world-space backdrop behind the board: a soft vertical gradient filling the view.
void BuildBackdrop() {
    GameObject& backdrop = World::Current().CreateObject("Backdrop");
    backdrop.SetPosition({0, 0, 0});
    auto renderer = backdrop.AddComponent<SpriteRenderer>();
    renderer->sprite = UISprites::Backdrop();
    // Far below the other sprites' orders, so the backdrop is drawn behind them although it shares
    // z = 0 with the board.
    renderer->sortingOrder = -1000;
    backdrop.AddComponent<SpriteRenderReSizer>(Vec2{BACKDROP_WORLD_SIZE, BACKDROP_WORLD_SIZE});
}

} // namespace

void GameScreens::Build(GameObject* camera) {
    // Up to 16:9 portrait the view is 16 units high (the board, the tray and the header fill
    // it) and as wide as the shape gives; taller screens keep 9 units across and the spare
    // height goes to the header and below the tray. Between rows the height stays at least 16.
    // The landscape row is there only on screens wider than 3:4, so a portrait screen is sized
    // (and logged) by the portrait rows alone. The screen is fitted before the scene is built.
    std::vector<AspectAndWidth> widths{
        {4.0f / 3.0f, 12.0f}, {16.0f / 9.0f, 9.0f}, {13.0f / 6.0f, 9.0f}};
    // A width of 0 would divide by zero, so such a screen keeps the portrait rows. Both sides are
    // cast first, because whole-number division would turn 1080 / 1920 into 0. That screen gives
    // 0.5625 and gets the extra row: 28.4 units across x 0.5625 is 16 units high. A 1080 x 1920
    // screen gives 1.78 and doesn't.
    if (Screen::Width() > 0 &&
        static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width()) < 4.0f / 3.0f)
        widths.insert(widths.begin(), {9.0f / 16.0f, 16.0f * 16.0f / 9.0f});
    // A camera that already has a sizer keeps it with its own table. The rows go in by rising
    // height to width, which is why the landscape row is inserted in front.
    if (camera && !camera->GetComponent<AutoCameraSizer>())
        camera->AddComponent<AutoCameraSizer>(std::move(widths));
    BuildBackdrop();

    GameObject& canvas = UIFactory::MakeCanvas("Canvas", 0);
    auto gamePlay = BuildGamePlayPanel(canvas);
    auto more = BuildMorePanel(canvas);
    auto gameOver = BuildGameOverPanel(canvas);
    BuildIdlePanels(canvas);
    // Comes last because it needs the finished panels. Its order is in-game, game over, more,
    // which isn't the order they were built in.
    World::Current().CreateObject("UIManager").AddComponent<UIManager>(gamePlay, gameOver, more);
}
