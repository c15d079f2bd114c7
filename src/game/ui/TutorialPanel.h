#pragma once

#include "game/ui/ShowHidable.h"

namespace Game {

// A tutorial screen held by the shared dialogs; nothing in the game flow shows it yet.
class TutorialPanel : public ShowHidable {};

} // namespace Game
