#pragma once

#include <string>

// Where a panel is in its show/hide cycle.
enum class ShowState : int {
    ShowAnimation = 0,
    Show = 1,
    HideAnimation = 2,
    Hide = 3,
};

// "ShowAnimation", "Show", "HideAnimation" or "Hide".
std::string ShowStateName(ShowState state);
