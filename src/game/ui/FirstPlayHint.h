#pragma once

#include "base/Vec2.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <memory>
#include <vector>

class GamePlayManager;
class RectTransform;
class SimpleTutorial;

namespace Game {

class TutorialPanel;

// The first-play hint: in the first game of a fresh install, the shared tutorial panel shows
// "Drag a shape onto the board" while a hand demonstrates a tray shape being dragged onto a
// spot where it fits. It runs as three tutorial steps (show the panel, demonstrate until the
// first pick-up, hide the panel); the first pick-up stores DONE_KEY and the hint never returns.
// Nothing of it takes pointer hits, so the tray stays playable under it.
class FirstPlayHint : public Component {
public:
    static inline const char* DONE_KEY = "FirstPlayHintDone";
    static inline const char* HAND_NAME = "TutorialHand";
    static inline const char* CARD_NAME = "TutorialCard";
    // One demonstration, looped: appear on the shape, press, carry it over, let go, fade.
    static constexpr float LOOP_SECONDS = 2.4f;
    // Canvas units kept clear between the card and the board, the tray or the banner.
    static constexpr float CARD_MARGIN = 12;

    explicit FirstPlayHint(Handle<GamePlayManager> controller) : _controller(controller) {}

    // A fresh install: no hint shown to its end yet, no game finished, no best score.
    static bool Due();
    bool Running() const { return _step >= 0; }

protected:
    // Before the first frame: starts the steps when the hint is due.
    void Start() override;
    // Every frame: ends the demonstration at the first pick-up, else moves the hand; while the
    // more or the game-over panel is up the card and the hand stay out of its way.
    void Update() override;
    // When the game scene goes (a restart): the panel goes at once with it.
    void OnDisable() override;

private:
    void RunStep(size_t index);
    void MoveHand();
    // Puts the card where it covers no tray shape at the screen's present shape: between the
    // board and the tray when it fits there, else below the tray above the banner's strip,
    // else over the top of the board, empty while the hint is due.
    void PlaceCard();
    // The more or the game-over panel shows over the board.
    static bool Covered();
    // The point where the hand shows the shape of `slot` landing; false when it fits nowhere.
    bool DemoPath(Vec2& from, Vec2& to) const;
    Vec2 ToCanvas(Vec2 world) const;

    Handle<GamePlayManager> _controller;
    Handle<TutorialPanel> _panel;
    Handle<RectTransform> _hand;
    Handle<GameObject> _card;
    std::vector<std::shared_ptr<SimpleTutorial>> _steps;
    int _step = -1;
    std::function<void()> _demoDone;
    double _demoStart = 0;
};

} // namespace Game
