#include "ui/SharedUIManager.h"

#include "ui/ConsentPanel.h"
#include "ui/DailyRewardPanel.h"
#include "ui/LoadingPanel.h"
#include "ui/PopUpPanel.h"
#include "ui/RatingPopUp.h"
#include "ui/TutorialPanel.h"

SharedUIManager::SharedUIManager(Panels panels)
    : _loadingPanel(panels.loadingPanel), _ratingPopUp(panels.ratingPopUp),
      _dailyRewardPanel(panels.dailyRewardPanel), _popUpPanel(panels.popUpPanel),
      _consentPanel(panels.consentPanel), _tutorialPanel(panels.tutorialPanel) {}

Handle<LoadingPanel> SharedUIManager::GetLoadingPanel() {
    auto holder = Instance();
    return holder ? holder->_loadingPanel : Handle<LoadingPanel>();
}

Handle<RatingPopUp> SharedUIManager::GetRatingPopUp() {
    auto holder = Instance();
    return holder ? holder->_ratingPopUp : Handle<RatingPopUp>();
}

Handle<DailyRewardPanel> SharedUIManager::GetDailyRewardPanel() {
    auto holder = Instance();
    return holder ? holder->_dailyRewardPanel : Handle<DailyRewardPanel>();
}

Handle<PopUpPanel> SharedUIManager::GetPopUpPanel() {
    auto holder = Instance();
    return holder ? holder->_popUpPanel : Handle<PopUpPanel>();
}

Handle<ConsentPanel> SharedUIManager::GetConsentPanel() {
    auto holder = Instance();
    return holder ? holder->_consentPanel : Handle<ConsentPanel>();
}

Handle<Game::TutorialPanel> SharedUIManager::GetTutorialPanel() {
    auto holder = Instance();
    return holder ? holder->_tutorialPanel : Handle<Game::TutorialPanel>();
}
