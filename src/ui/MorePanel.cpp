/*
 * Restarts by loading the game again, without hiding the panel itself.
 */
#include "ui/MorePanel.h"

#include "control/GameManager.h"

namespace Game {

void MorePanel::OnClickRestart() { MyGame::GameManager::LoadGame(true, 1.0f); }

} // namespace Game
