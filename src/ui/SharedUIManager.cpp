/*
 * Unpacks the shared panels' handles into fields and serves them through static getters. Each
 * getter differs only in the member pointer it gives to Registered, so the lookup of the holder is
 * written once.
 */
#include "ui/SharedUIManager.h"

#include "ui/ConsentPanel.h"
#include "ui/DailyRewardPanel.h"
#include "ui/LoadingPanel.h"
#include "ui/PopUpPanel.h"
#include "ui/RatingPopUp.h"
#include "ui/TutorialPanel.h"

// A further panel needs an entry in Panels, a field, an initialiser here and a getter; a missing
// initialiser would leave its handle default-constructed.
SharedUIManager::SharedUIManager(Panels panels)
    : _loadingPanel(panels.loadingPanel), _ratingPopUp(panels.ratingPopUp),
      _dailyRewardPanel(panels.dailyRewardPanel), _popUpPanel(panels.popUpPanel),
      _consentPanel(panels.consentPanel), _tutorialPanel(panels.tutorialPanel) {}

Handle<LoadingPanel> SharedUIManager::GetLoadingPanel() { return Registered(&SharedUIManager::_loadingPanel); }

Handle<RatingPopUp> SharedUIManager::GetRatingPopUp() { return Registered(&SharedUIManager::_ratingPopUp); }

Handle<DailyRewardPanel> SharedUIManager::GetDailyRewardPanel() { return Registered(&SharedUIManager::_dailyRewardPanel); }

Handle<PopUpPanel> SharedUIManager::GetPopUpPanel() { return Registered(&SharedUIManager::_popUpPanel); }

Handle<ConsentPanel> SharedUIManager::GetConsentPanel() { return Registered(&SharedUIManager::_consentPanel); }

Handle<Game::TutorialPanel> SharedUIManager::GetTutorialPanel() { return Registered(&SharedUIManager::_tutorialPanel); }
