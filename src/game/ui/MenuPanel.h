#pragma once

#include "game/ui/ShowHidable.h"

namespace Game {

// A menu screen that nothing in the game flow shows yet.
class MenuPanel : public ShowHidable {};

} // namespace Game
