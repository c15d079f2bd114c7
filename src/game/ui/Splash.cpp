/*
 * Runs the start-up flow as a coroutine. With consent already stored it loads the game in its
 * first step; otherwise it shows the consent panel and waits.
 */
#include "game/ui/Splash.h"

#include "engine/Exceptions.h"
#include "game/ads/AdsManager.h"
#include "game/control/GameManager.h"
#include "game/ui/ConsentPanel.h"
#include "game/ui/SharedUIManager.h"

void Splash::Start() {
    StartRoutine(SplashRoutine());
}

Routine Splash::SplashRoutine() {
    if (!AdsManager::HaveSetupConsent()) {
        Handle<ConsentPanel> consent = SharedUIManager::GetConsentPanel();
        if (!consent)
            throw InvalidOperationException(
                "The splash needs the shared consent panel on the first run");
        consent->Show(true, nullptr);
        // The wait ends on the stored answer, not on the panel's own state.
        while (!AdsManager::HaveSetupConsent())
            co_await NextFrame{};
    }
    MyGame::GameManager::LoadGame(true, 1.0f);
}
