#include "ui/MorePanel.h"

#include "ui/SceneFlow.h"

namespace Game {

void MorePanel::OnClickRestart() { SceneFlow::LoadGame(true, 1.0f); }

} // namespace Game
