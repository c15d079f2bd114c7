/*
 * Keeps handles to the shared panels and offers them through static getters, so callers need no
 * reference to the holder. Each getter passes a pointer to its own field to Registered, which
 * looks up the current instance and reads that field. When the holder registers, it also gives
 * GameManager the loading panel.
 */
#include "game/ui/SharedUIManager.h"

#include "game/control/GameManager.h"
#include "game/ui/ConsentPanel.h"
#include "game/ui/DailyRewardPanel.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/RatingPopUp.h"
#include "game/ui/TutorialPanel.h"

SharedUIManager::SharedUIManager(Panels panels)
    : _loadingPanel(panels.loadingPanel), _ratingPopUp(panels.ratingPopUp),
      _dailyRewardPanel(panels.dailyRewardPanel), _popUpPanel(panels.popUpPanel),
      _consentPanel(panels.consentPanel), _tutorialPanel(panels.tutorialPanel) {}

void SharedUIManager::OnInit() {
    // Done on registration and not in the constructor, so merely constructing a holder does not
    // replace the loading screen.
    MyGame::GameManager::SetLoadingScreen(_loadingPanel);
}

Handle<LoadingPanel> SharedUIManager::GetLoadingPanel() {
    return Registered(&SharedUIManager::_loadingPanel);
}

Handle<RatingPopUp> SharedUIManager::GetRatingPopUp() {
    return Registered(&SharedUIManager::_ratingPopUp);
}

Handle<DailyRewardPanel> SharedUIManager::GetDailyRewardPanel() {
    return Registered(&SharedUIManager::_dailyRewardPanel);
}

Handle<PopUpPanel> SharedUIManager::GetPopUpPanel() {
    return Registered(&SharedUIManager::_popUpPanel);
}

Handle<ConsentPanel> SharedUIManager::GetConsentPanel() {
    return Registered(&SharedUIManager::_consentPanel);
}

Handle<Game::TutorialPanel> SharedUIManager::GetTutorialPanel() {
    return Registered(&SharedUIManager::_tutorialPanel);
}
