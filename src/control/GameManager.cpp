#include "control/GameManager.h"

#include "engine/Time.h"
#include "storage/PrefManager.h"

namespace MyGame {

int GameManager::BEST_SCORE() { return PrefManager::GetInt(BEST_SCORE_KEY, 0); }

void GameManager::SetBEST_SCORE(int value) {
    if (value <= BEST_SCORE())
        return;
    PrefManager::SetInt(BEST_SCORE_KEY, value);
    TopScoreChanged.Raise(value);
}

int GameManager::TOTAL_GAME_COUNT() { return PrefManager::GetInt(TOTAL_GAME_COUNT_KEY, 0); }

void GameManager::SetTOTAL_GAME_COUNT(int value) { PrefManager::SetInt(TOTAL_GAME_COUNT_KEY, value); }

void GameManager::OnInit() { Time::SetTargetFrameRate(TARGET_FRAME_RATE); }

} // namespace MyGame
