#pragma once

#include "engine/Component.h"

// The leaderboard button: there is no leaderboard yet, so a click does nothing.
class LeadersboardButton : public Component {};
