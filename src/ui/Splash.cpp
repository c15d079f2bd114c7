/*
 * Opens the game at start-up, first holding the routine in a per-frame wait if consent has not
 * been set up.
 */
#include "ui/Splash.h"

#include "ads/AdsManager.h"
#include "control/GameManager.h"
#include "engine/Exceptions.h"
#include "ui/ConsentPanel.h"
#include "ui/SharedUIManager.h"

void Splash::Start() { StartRoutine(SplashRoutine()); }

Routine Splash::SplashRoutine() {
    if (!AdsManager::HaveSetupConsent()) {
        Handle<ConsentPanel> consent = SharedUIManager::GetConsentPanel();
        // Checked only when consent is missing, so a run with stored consent works without the
        // panel.
        if (!consent)
            throw InvalidOperationException("The splash needs the shared consent panel on the first run");
        consent->Show(true, nullptr);
        while (!AdsManager::HaveSetupConsent())
            co_await NextFrame{};
    }
    MyGame::GameManager::LoadGame(true, 1.0f);
}
