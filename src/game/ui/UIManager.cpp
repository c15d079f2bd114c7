#include "game/ui/UIManager.h"

#include "game/control/LevelManager.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePlayPanel.h"

namespace Game {

void UIManager::Awake() {
    _instance = Handle<UIManager>(this);
}

void UIManager::OnEnable() {
    _startedId = LevelManager::GameStarted.Subscribe(*this, [this] { OnGameStarted(); });
    _overId = LevelManager::GameOver.Subscribe(*this, [this] { OnGameOver(); });
}

void UIManager::OnDisable() {
    LevelManager::GameStarted.Unsubscribe(_startedId);
    LevelManager::GameOver.Unsubscribe(_overId);
}

void UIManager::OnGameStarted() {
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
