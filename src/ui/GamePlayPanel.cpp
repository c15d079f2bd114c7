/*
 * Refreshes the score texts by polling every update, not by listening to events, and opens the
 * more panel on request.
 */
#include "ui/GamePlayPanel.h"

#include "control/GameManager.h"
#include "control/LevelManager.h"
#include "engine/ui/Text.h"
#include "ui/MorePanel.h"
#include "ui/UIManager.h"

#include <string>

namespace Game {

Handle<LevelManager> GamePlayPanel::GetLevelManager() { return LevelManager::Instance(); }

void GamePlayPanel::Update() {
    // Without a level the score text keeps its last value, while the best score is still
    // refreshed.
    if (auto level = GetLevelManager(); level && _scoreTxt)
        _scoreTxt->SetText(std::to_string(level->Score()));
    if (_bestTxt)
        _bestTxt->SetText(std::to_string(MyGame::GameManager::BEST_SCORE()));
}

void GamePlayPanel::OnClickMore() { UIManager::Instance()->GetMorePanel()->Show(true, nullptr); }

} // namespace Game
