#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/coroutines/Routine.h"

namespace Game {

class GameOverPanel;
class GamePlayPanel;
class MorePanel;

// Switches the game scene's screens on the game-state events: the in-game panel when a game
// starts, the game-over panel GAME_OVER_DELAY seconds after the game is over. The keys' Escape
// opens the more panel during play (as its button does) and closes it again while it is shown.
class UIManager : public Component {
public:
    static constexpr float GAME_OVER_DELAY = 1.2f;

    UIManager(Handle<Game::GamePlayPanel> gamePlayPanel, Handle<Game::GameOverPanel> gameOverPanel,
              Handle<Game::MorePanel> morePanel)
        : _gamePlayPanel(gamePlayPanel), _gameOverPanel(gameOverPanel), _morePanel(morePanel) {}

    // The last UIManager created.
    static Handle<UIManager> Instance() { return _instance; }

    Handle<Game::GamePlayPanel> GetGamePlayPanel() const { return _gamePlayPanel; }
    Handle<Game::GameOverPanel> GetGameOverPanel() const { return _gameOverPanel; }
    Handle<Game::MorePanel> GetMorePanel() const { return _morePanel; }

    // Whether the best score was raised since this manager was last enabled, which is once per
    // load of the game scene: this game set a new best.
    bool NewBestThisGame() const { return _newBest; }

    void OnGameStarted();
    void OnGameOver();
    // Handler of KeyboardPlay::MenuRequested.
    void OnMenuRequested();
    // Handler of KeyboardFocus::BackPressed.
    void OnBackPressed();
    // Started by OnGameOver; shows the game-over panel in the routine step of the first frame
    // after GAME_OVER_DELAY seconds of game time.
    Routine GameOverEnumerator();

protected:
    // When created.
    void Awake() override;
    // Each time it is enabled / disabled: subscribes to / unsubscribes from the game-state and
    // key events and the best score's changes.
    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<Game::GamePlayPanel> _gamePlayPanel;
    Handle<Game::GameOverPanel> _gameOverPanel;
    Handle<Game::MorePanel> _morePanel;
    Event<>::SubscriptionId _startedId = 0;
    Event<>::SubscriptionId _overId = 0;
    Event<>::SubscriptionId _menuId = 0;
    Event<>::SubscriptionId _backId = 0;
    Event<int>::SubscriptionId _bestId = 0;
    bool _newBest = false;

    static inline Handle<UIManager> _instance;
};

} // namespace Game
