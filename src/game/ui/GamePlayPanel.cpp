#include "game/ui/GamePlayPanel.h"

#include "engine/widgets/Text.h"
#include "game/control/GameManager.h"
#include "game/control/LevelManager.h"
#include "game/ui/MorePanel.h"
#include "game/ui/UIManager.h"

#include <string>

namespace Game {

Handle<LevelManager> GamePlayPanel::GetLevelManager() {
    return LevelManager::Instance();
}

void GamePlayPanel::Update() {
    if (auto level = GetLevelManager(); level && _scoreTxt)
        _scoreTxt->SetText(std::to_string(level->Score()));
    if (_bestTxt)
        _bestTxt->SetText(std::to_string(MyGame::GameManager::BEST_SCORE()));
}

void GamePlayPanel::OnClickMore() {
    UIManager::Instance()->GetMorePanel()->Show(true, nullptr);
}

} // namespace Game
