/*
 * Gives the text for a panel state; a value outside the four enumerators also yields "Hide".
 */
#include "game/ui/ShowState.h"

std::string ShowStateName(ShowState state) {
    switch (state) {
    case ShowState::ShowAnimation:
        return "ShowAnimation";
    case ShowState::Show:
        return "Show";
    case ShowState::HideAnimation:
        return "HideAnimation";
    case ShowState::Hide:
        return "Hide";
    }
    return "Hide";
}
