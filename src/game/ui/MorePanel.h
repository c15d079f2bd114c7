#pragma once

#include "game/ui/ShowHidable.h"

namespace Game {

// Opened from the in-game panel; restarts the game behind the loading screen.
class MorePanel : public ShowHidable {
public:
    void OnClickRestart();
};

} // namespace Game
