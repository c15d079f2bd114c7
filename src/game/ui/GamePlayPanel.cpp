/*
 * Polls the score and best score each frame and rewrites a label only when its number changed; the
 * more button opens the panel held by UIManager.
 */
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
        ShowNumber(_scoreTxt, level->Score(), _shownScore);
    if (_bestTxt)
        ShowNumber(_bestTxt, MyGame::GameManager::BEST_SCORE(), _shownBest);
}

// An empty `shown` equals no int, so the first call writes even a 0; after that a repeated value
// costs only the comparison.
void GamePlayPanel::ShowNumber(const Handle<Text>& label, int value, std::optional<int>& shown) {
    // The panel alone writes its labels, so what it wrote last is what they show.
    if (shown == value)
        return;
    label->SetText(std::to_string(value));
    shown = value;
}

void GamePlayPanel::OnClickMore() {
    UIManager::Instance()->GetMorePanel()->Show(true, nullptr);
}

} // namespace Game
