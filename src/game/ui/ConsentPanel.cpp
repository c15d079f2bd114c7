/*
 * Takes the player's answer about ads and opens the privacy policy on request. Both answers run
 * through Answer, which records the choice, initialises the ad manager and then hides the panel.
 */
#include "game/ui/ConsentPanel.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/Application.h"
#include "engine/widgets/Button.h"
#include "game/ads/AdsManager.h"
#include "game/storage/GameSettings.h"

void ConsentPanel::Awake() {
    ShowHidable::Awake();
    if (_policyBtn)
        _policyBtn->Object().SetActive(GameSettings::Default()->GetPrivatePolicySetting().enable);
}

void ConsentPanel::OnClickYes() {
    Answer(true);
}

void ConsentPanel::OnClickNo() {
    Answer(false);
}

void ConsentPanel::Answer(bool consent) {
    if (CurrentShowState() == ShowState::HideAnimation)
        return;
    // Set before Init, so the choice is already in place when the manager starts.
    AdsManager::SetConsentActive(consent);
    if (auto manager = AdsManager::Instance())
        manager->Init();
    else
        Log::Warning("[ads] the consent was answered without an ad manager");
    // Runs with or without a manager, so the panel closes either way.
    Hide(true, nullptr);
}

void ConsentPanel::OnClickPrivacy() {
    if (CurrentShowState() == ShowState::HideAnimation)
        return;
    // Copied, because the settings object may be released with the temporary pointer at the end of
    // this statement.
    const std::string url = GameSettings::Default()->GetPrivatePolicySetting().url;
    if (!Application::OpenUrl(url))
        Log::Error("[platform] the privacy policy " + url + " could not be opened");
}
