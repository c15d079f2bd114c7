#include "game/control/LevelManager.h"

#include "base/MathUtils.h"
#include "engine/Exceptions.h"
#include "game/board/Board.h"
#include "game/control/GameManager.h"
#include "game/control/GamePlayManager.h"
#include "game/storage/PrefManager.h"

#include <algorithm>

namespace Game {

LevelManager::LevelManager(Handle<Board> board, Handle<GamePlayManager> gamePlayManager)
    : _board(std::move(board)), _gamePlayManager(std::move(gamePlayManager)) {}

void LevelManager::Awake() {
    _instance = Handle<LevelManager>(this);
    if (!_gamePlayManager)
        throw InvalidOperationException("LevelManager needs the scene's GamePlayManager");
    Handle<Board> scoringBoard = _gamePlayManager->GetBoard();
    if (!scoringBoard)
        throw InvalidOperationException("LevelManager needs the GamePlayManager's board");
    _gamePlayManager->GameOver.Subscribe(*this, [this] { GamePlayManagerOnGameOver(); });
    scoringBoard->Scored.Subscribe(*this, [this](int score) { BoardOnScored(score); });
    StartTheGame();
}

void LevelManager::StartTheGame() {
    _gamePlayManager->SetActive(true);
    _currentState = State::Playing;
    GameStarted.Raise();
}

void LevelManager::BoardOnScored(int score) {
    _score += score;
    MyGame::GameManager::SetBEST_SCORE(std::max(MyGame::GameManager::BEST_SCORE(), _score));
}

void LevelManager::GamePlayManagerOnGameOver() {
    _currentState = State::GameOver;
    MyGame::GameManager::SetTOTAL_GAME_COUNT(
        MathUtils::SaturatingAdd(MyGame::GameManager::TOTAL_GAME_COUNT(), 1));
    PrefManager::Save();
    GameOver.Raise();
}

const char* LevelManager::StateName(State state) {
    switch (state) {
    case State::None:
        return "None";
    case State::Playing:
        return "Playing";
    case State::GameOver:
        return "GameOver";
    }
    return "None";
}

} // namespace Game
