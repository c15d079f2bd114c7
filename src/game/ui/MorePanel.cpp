/*
 * Restarts by asking the game manager to load the game again.
 */
#include "game/ui/MorePanel.h"

#include "game/control/GameManager.h"

namespace Game {

void MorePanel::OnClickRestart() {
    MyGame::GameManager::LoadGame(true, 1.0f);
}

} // namespace Game
