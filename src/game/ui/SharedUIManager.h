#pragma once

#include "engine/Handle.h"
#include "game/common/Singleton.h"

class ConsentPanel;
class DailyRewardPanel;
class LoadingPanel;
class PopUpPanel;
class RatingPopUp;
namespace Game {
class TutorialPanel;
}

// The persistent holder of the dialogs every scene can use. Each getter yields the registered
// holder's panel, none while no holder is registered.
class SharedUIManager : public Singleton<SharedUIManager> {
public:
    struct Panels {
        Handle<::LoadingPanel> loadingPanel;
        Handle<::RatingPopUp> ratingPopUp;
        Handle<::DailyRewardPanel> dailyRewardPanel;
        Handle<::PopUpPanel> popUpPanel;
        Handle<::ConsentPanel> consentPanel;
        Handle<Game::TutorialPanel> tutorialPanel;
    };

    explicit SharedUIManager(Panels panels);

    static Handle<::LoadingPanel> GetLoadingPanel();
    static Handle<::RatingPopUp> GetRatingPopUp();
    static Handle<::DailyRewardPanel> GetDailyRewardPanel();
    static Handle<::PopUpPanel> GetPopUpPanel();
    static Handle<::ConsentPanel> GetConsentPanel();
    static Handle<Game::TutorialPanel> GetTutorialPanel();

protected:
    // Once, when this holder registers as the instance: its loading panel becomes the screen
    // scene loads cover themselves with.
    void OnInit() override;

private:
    // The registered holder's panel in `field`, none while no holder is registered.
    template <class T> static Handle<T> Registered(Handle<T> SharedUIManager::*field) {
        Handle<SharedUIManager> holder = Instance();
        return holder ? holder.Get()->*field : Handle<T>();
    }

    Handle<::LoadingPanel> _loadingPanel;
    Handle<::RatingPopUp> _ratingPopUp;
    Handle<::DailyRewardPanel> _dailyRewardPanel;
    Handle<::PopUpPanel> _popUpPanel;
    Handle<::ConsentPanel> _consentPanel;
    Handle<Game::TutorialPanel> _tutorialPanel;
};
