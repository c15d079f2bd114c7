/*
 * Routes game and key events to the scene's panels while the manager is enabled. OnEnable and
 * OnDisable pair the five subscriptions, and the handlers test a panel's state before calling it,
 * because Show and Hide throw when misused.
 */
#include "game/ui/UIManager.h"

#include "engine/widgets/KeyboardFocus.h"
#include "game/control/GameManager.h"
#include "game/control/KeyboardPlay.h"
#include "game/control/LevelManager.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/MorePanel.h"

namespace Game {

void UIManager::Awake() {
    _instance = Handle<UIManager>(this);
}

void UIManager::OnEnable() {
    // Cleared before subscribing, so only a raise from this enabling onwards counts as a new best.
    _newBest = false;
    _startedId = LevelManager::GameStarted.Subscribe(*this, [this] { OnGameStarted(); });
    _overId = LevelManager::GameOver.Subscribe(*this, [this] { OnGameOver(); });
    _menuId = KeyboardPlay::MenuRequested.Subscribe(*this, [this] { OnMenuRequested(); });
    _backId = KeyboardFocus::BackPressed.Subscribe(*this, [this] { OnBackPressed(); });
    _bestId =
        MyGame::GameManager::TopScoreChanged.Subscribe(*this, [this](int) { _newBest = true; });
}

void UIManager::OnDisable() {
    LevelManager::GameStarted.Unsubscribe(_startedId);
    LevelManager::GameOver.Unsubscribe(_overId);
    KeyboardPlay::MenuRequested.Unsubscribe(_menuId);
    KeyboardFocus::BackPressed.Unsubscribe(_backId);
    MyGame::GameManager::TopScoreChanged.Unsubscribe(_bestId);
}

void UIManager::OnMenuRequested() {
    // Showing is still true while the panel animates out, so a request in that time is ignored
    // too.
    if (_gamePlayPanel && _morePanel && !_morePanel->Showing())
        _gamePlayPanel->OnClickMore();
}

void UIManager::OnBackPressed() {
    // Accepts only the finished Show state: a press during either animation changes nothing.
    if (_morePanel && _morePanel->CurrentShowState() == ShowState::Show)
        _morePanel->Exit();
}

void UIManager::OnGameStarted() {
    // Show throws on an active panel, so a start event with the panel already up must be skipped.
    if (!_gamePlayPanel->Showing())
        _gamePlayPanel->Show(true, nullptr);
}

void UIManager::OnGameOver() {
    StartRoutine(GameOverEnumerator());
}

Routine UIManager::GameOverEnumerator() {
    co_await WaitSeconds{GAME_OVER_DELAY};
    _gameOverPanel->Show(true, nullptr);
}

} // namespace Game
