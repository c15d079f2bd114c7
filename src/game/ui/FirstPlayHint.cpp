/*
 * Runs the first-play hint as a chain of steps in which each step's completion starts the next.
 * Start builds the chain, and the middle step parks its completion callback in _demoDone instead
 * of calling it. While a step is active, Update places the card, records the first drag and then
 * calls that callback, which lets the chain move on to hiding the panel. Until then each frame
 * recomputes a path from a tray shape to a fitting spot and moves the hand along it. Board and
 * tray positions are in world units and go through ToCanvas before they position any widget.
 */
#include "game/ui/FirstPlayHint.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "game/ads/HouseAdHost.h"
#include "game/board/Board.h"
#include "game/board/BoardTile.h"
#include "game/control/GameManager.h"
#include "game/control/GamePlayManager.h"
#include "game/routines/SimpleTutorial.h"
#include "game/shapes/Piece.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapePool.h"
#include "game/storage/PrefManager.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/MorePanel.h"
#include "game/ui/SharedUIManager.h"
#include "game/ui/TutorialPanel.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game {

namespace {
float Smooth(float t) {
    // Clamping holds the result at 0 before a phase and at 1 after it, so MoveHand can pass times
    // outside the phase. Inside it the curve eases at both ends: 0.25 gives 0.0625 * 2.5 = 0.156.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Depth-first search that includes the object itself; the first match wins, and null means no
// match.
GameObject* FindNamed(GameObject& object, const char* name) {
    if (object.Name() == name)
        return &object;
    for (const auto& child : object.Children())
        if (GameObject* found = FindNamed(*child, name))
            return found;
    return nullptr;
}
} // namespace

bool FirstPlayHint::Due() {
    return !PrefManager::GetBool(DONE_KEY, false) && MyGame::GameManager::TOTAL_GAME_COUNT() == 0 &&
           MyGame::GameManager::BEST_SCORE() == 0;
}

void FirstPlayHint::Start() {
    _panel = SharedUIManager::GetTutorialPanel();
    if (!_panel || !_controller || !Due())
        return;
    if (GameObject* hand = FindNamed(_panel->Object(), HAND_NAME))
        _hand = hand->GetComponent<RectTransform>();
    _card = Handle<GameObject>(FindNamed(_panel->Object(), CARD_NAME));
    const Handle<TutorialPanel> panel = _panel;
    const Handle<FirstPlayHint> self(this);
    _steps = {
        std::make_shared<SimpleTutorial>([panel](SimpleTutorial::Done done) {
            // Show throws on a panel that is already active, so in that case the step completes at
            // once.
            if (panel && !panel->Showing())
                panel->Show(true, std::move(done));
            else
                done();
        }),
        std::make_shared<SimpleTutorial>([self](SimpleTutorial::Done done) {
            // Returning without calling done stops the chain here, so no later step runs for a
            // hint that is gone.
            if (!self)
                return;
            self->_demoDone = std::move(done);
            self->_demoStart = Time::TimeAsDouble();
        }),
        std::make_shared<SimpleTutorial>([panel](SimpleTutorial::Done done) {
            // Hide throws on an inactive panel, so a panel that is already off counts as hidden.
            if (panel && panel->Showing())
                panel->Hide(true, std::move(done));
            else
                done();
        }),
    };
    RunStep(0);
}

void FirstPlayHint::RunStep(size_t index) {
    if (index >= _steps.size()) {
        _step = -1;
        return;
    }
    _step = static_cast<int>(index);
    const Handle<FirstPlayHint> self(this);
    // Subscribed before Execute because a step can finish inside it, as the first does when the
    // panel is already up; a later subscription would miss that and stall the chain.
    _steps[index]->Completed.Subscribe([self, index](Tutorial&) {
        if (self)
            self->RunStep(index + 1);
    });
    _steps[index]->Execute();
}

void FirstPlayHint::Update() {
    if (!Running())
        return;
    PlaceCard();
    // Stored even while the panel is still appearing; the demonstration then ends on the first
    // update after it begins.
    if (_controller && _controller->Dragging() && !PrefManager::GetBool(DONE_KEY, false))
        PrefManager::SetBool(DONE_KEY, true);
    // Without a parked callback the panel is still appearing or already hiding, so the hand stays
    // off.
    if (!_demoDone) {
        if (_hand)
            _hand->Object().SetActive(false);
        return;
    }
    if (PrefManager::GetBool(DONE_KEY, false)) {
        if (_hand)
            _hand->Object().SetActive(false);
        // Moved out first: the done action runs the next step, which may end the hint.
        auto done = std::move(_demoDone);
        _demoDone = nullptr;
        done();
        return;
    }
    const bool covered = Covered();
    if (_card && _card->ActiveSelf() == covered)
        _card->SetActive(!covered);
    if (covered) {
        if (_hand)
            _hand->Object().SetActive(false);
        return;
    }
    MoveHand();
}

bool FirstPlayHint::Covered() {
    const Handle<UIManager> ui = UIManager::Instance();
    if (!ui)
        return false;
    const auto more = ui->GetMorePanel();
    const auto over = ui->GetGameOverPanel();
    return (more && more->Showing()) || (over && over->Showing());
}

void FirstPlayHint::OnDisable() {
    // The _step test leaves the panel alone when this hint is not running. Clearing _demoDone
    // below drops the parked callback uncalled, so the remaining steps never start.
    if (_step >= 0 && _panel && _panel->Showing())
        _panel->Hide(false, nullptr);
    // The panel outlives the scene: the next game's hint finds its card as built.
    if (_card)
        _card->SetActive(true);
    _step = -1;
    _demoDone = nullptr;
}

// Takes the first tray shape that fits anywhere and, among its valid tiles, the one that puts the
// shape's centre nearest the board object's position. Squared distances are enough for that
// comparison. When it returns false, neither output has been written.
bool FirstPlayHint::DemoPath(Vec2& from, Vec2& to) const {
    Handle<Board> board = _controller->GetBoard();
    Handle<ShapePool> pool = _controller->Pool();
    if (!board || !pool)
        return false;
    const Vec3 middle = board->Object().Position();
    for (const Handle<Shape>& shape : pool->Shapes()) {
        float best = std::numeric_limits<float>::infinity();
        for (const auto& tile : board->BoardTiles()) {
            if (!tile || !board->CanPlaceShape(shape, tile->LocalCoordinate()))
                continue;
            const Vec3 at = tile->Object().Position();
            const Vec2 centre = Vec2{at.x, at.y} + shape->LocalCenterOfGravity();
            const float dx = centre.x - middle.x, dy = centre.y - middle.y;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                to = centre;
            }
        }
        if (best < std::numeric_limits<float>::infinity()) {
            from = shape->CenterPoint();
            // The finger ends where a player's would: the lift holds the shape above it.
            to.y -= GamePlayManager::LIFT_OFFSET;
            return true;
        }
    }
    return false;
}

Vec2 FirstPlayHint::ToCanvas(Vec2 world) const {
    Handle<Camera> camera = Camera::Main();
    Handle<Canvas> canvas = _panel ? _panel->Object().GetComponentInParent<Canvas>() : nullptr;
    if (!camera || !canvas)
        return world;
    // Screen pixels divided by the scale factor give canvas units: pixel 540 at factor 2 becomes
    // 270.
    const Vec3 screen = camera->WorldToScreenPoint(Vec3{world.x, world.y, 0});
    return Vec2{screen.x / canvas->ScaleFactor(), screen.y / canvas->ScaleFactor()};
}

void FirstPlayHint::PlaceCard() {
    Handle<RectTransform> card = _card ? _card->GetComponent<RectTransform>() : nullptr;
    Handle<Board> board = _controller ? _controller->GetBoard() : nullptr;
    Handle<ShapePool> pool = _controller ? _controller->Pool() : nullptr;
    Handle<BoardTile> bottom = board ? board->Item(Coord{0, 0}) : nullptr;
    Handle<BoardTile> top = board ? board->Item(Coord{0, board->Rows() - 1}) : nullptr;
    if (!card || !bottom || !top || !pool)
        return;
    // Canvas heights, y up from the canvas's bottom edge.
    const float half = board->TileSize() / 2;
    const Vec3 low = bottom->Object().Position();
    const Vec3 high = top->Object().Position();
    const float boardBottom = ToCanvas(Vec2{low.x, low.y - half}).y;
    const float boardTop = ToCanvas(Vec2{high.x, high.y + half}).y;
    float trayTop = -std::numeric_limits<float>::infinity();
    float trayBottom = std::numeric_limits<float>::infinity();
    for (const Handle<Shape>& shape : pool->Shapes())
        for (const Handle<Piece>& piece : shape->Pieces())
            if (piece && piece->spRenderer) {
                const Bounds bounds = piece->spRenderer->GetBounds();
                trayTop = std::max(trayTop, ToCanvas(Vec2{bounds.Max().x, bounds.Max().y}).y);
                trayBottom = std::min(trayBottom, ToCanvas(Vec2{bounds.Min().x, bounds.Min().y}).y);
            }
    // With no rendered piece in the tray the limits keep their infinite start values, and the card
    // stays where it is.
    if (trayTop < trayBottom)
        return;
    // With a card 100 high, room is 124. A board bottom at 400 and a tray top at 250 leave 150, so
    // the centre is 325. If that gap were too small and the tray bottom were at 200, the centre
    // would be 138, provided 124 also fits above the banner strip.
    const float room = card->sizeDelta.y + 2 * CARD_MARGIN;
    float centre = boardTop - room / 2;
    if (boardBottom - trayTop >= room)
        centre = (boardBottom + trayTop) / 2;
    else if (trayBottom - HouseAdHost::BANNER_HEIGHT >= room)
        centre = trayBottom - room / 2;
    if (card->anchoredPosition.y != centre)
        card->anchoredPosition = Vec2{card->anchoredPosition.x, centre};
}

void FirstPlayHint::MoveHand() {
    Vec2 from, to;
    if (!_hand || !DemoPath(from, to)) {
        if (_hand)
            _hand->Object().SetActive(false);
        return;
    }
    _hand->Object().SetActive(true);
    // The remainder is taken in double, so the motion stays smooth however long the demonstration
    // runs. Six seconds in, the remainder is 1.2 and t is 0.5: carry is about 0.68, and the hand
    // is pressed and fully opaque.
    const float t = static_cast<float>(std::fmod(Time::TimeAsDouble() - _demoStart, LOOP_SECONDS)) /
                    LOOP_SECONDS;
    // Appear, press, carry, let go, fade: parts of one loop.
    const float carry = Smooth((t - 0.22f) / 0.45f);
    const Vec2 a = ToCanvas(from), b = ToCanvas(to);
    _hand->anchoredPosition = a + (b - a) * carry;
    // The press spans the whole carry, which runs from t = 0.22 to 0.67, so the hand shrinks
    // before it moves and grows back only after it has arrived.
    const float pressed = t > 0.12f && t < 0.72f ? 0.86f : 1.0f;
    _hand->Object().SetLocalScale(Vec3{pressed, pressed, 1});
    // The smaller of the two ramps wins: fade-in ends at t = 0.1 and fade-out starts at 0.82, so
    // the jump back to the start happens while the hand is invisible.
    const float alpha = std::min(Smooth(t / 0.1f), Smooth((1 - t) / 0.18f));
    if (auto image = _hand->GetComponent<Image>())
        image->color = Rgba{1, 1, 1, alpha};
}

} // namespace Game
