/*
 * Paces an ad slot by a stored countdown of game overs, stores the consent answer, and passes
 * video requests to the current video ad service. Each pacing step either takes one off the count
 * or, at 0, opens the slot and draws a new count: a count of 2 passes two game overs and opens the
 * slot on the third. Video requests check readiness first, and a caller's callback hears false
 * when nothing could be shown.
 */
#include "game/ads/AdsManager.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/ads/VideoAdService.h"
#include "game/ads/VideoAdsScript.h"
#include "game/storage/GameSettings.h"
#include "game/storage/PrefManager.h"

#include <algorithm>

void AdsManager::Init() {
    if (!_initialized)
        _initialized = true;
}

void AdsManager::Start() {
    if (HaveSetupConsent())
        Init();
}

int AdsManager::AdsPassLeftCount() {
    if (!PrefManager::HasKey(ADS_PASS_LEFT_COUNT_KEY))
        SetForNextAds();
    return PrefManager::GetInt(ADS_PASS_LEFT_COUNT_KEY, 0);
}

void AdsManager::SetAdsPassLeftCount(int value) {
    PrefManager::SetInt(ADS_PASS_LEFT_COUNT_KEY, value);
}

bool AdsManager::HaveSetupConsent() {
    return PrefManager::HasKey(CONSENT_ACTIVE_KEY);
}

bool AdsManager::ConsentActive() {
    return PrefManager::GetBool(CONSENT_ACTIVE_KEY, false);
}

void AdsManager::SetConsentActive(bool value) {
    PrefManager::SetBool(CONSENT_ACTIVE_KEY, value);
}

std::string AdsManager::ServiceRewardedPlacementID() {
    return VideoAdsScript::REWARDED_PLACEMENT;
}

void AdsManager::ShowOrPassAdsIfCan() {
    if (AdsPassLeftCount() > 0)
        PassAdsIfCan();
    else
        ShowAdsIfPassedIfCan();
}

void AdsManager::PassAdsIfCan() {
    // Held at 0 because this can also be called directly, without the check in ShowOrPassAdsIfCan.
    SetAdsPassLeftCount(std::max(AdsPassLeftCount() - 1, 0));
}

void AdsManager::ShowAdsIfPassedIfCan() {
    if (AdsPassLeftCount() > 0)
        return;
    ShowInterstitial();
    SetForNextAds();
}

void AdsManager::SetForNextAds() {
    const AdsSettings settings = GameSettings::Default()->GetAdsSettings();
    // The settings are read afresh at every draw; their fault is told once per run.
    static std::string toldPacingError;
    // Compared by text, so a repeated fault stays quiet while a different one is logged.
    if (!settings.pacingError.empty() && settings.pacingError != toldPacingError) {
        Log::Error("[ads] " + settings.pacingError);
        toldPacingError = settings.pacingError;
    }
    const Coord bounds = settings.minAndMaxGameOversBetweenInterstitialAds;
    // The + 1 brings the upper bound into the draw: bounds 2 and 4 give 2, 3 or 4.
    SetAdsPassLeftCount(Random::Range(bounds.x, bounds.y + 1));
}

void AdsManager::ShowInterstitial() {}

bool AdsManager::IsInterstitialAvailable() {
    return false;
}

void AdsManager::ShowVideoAds(bool rewarded, Completed completed) {
    const bool ready = rewarded ? IsServiceRewardedAdsAvailable() : IsServiceDefaultAdsAvailable();
    if (ready)
        ShowServiceVideoAds(rewarded, std::move(completed));
    else if (completed)
        completed(false);
}

void AdsManager::ShowServiceVideoAds(bool rewarded, Completed completed) {
    // Asked again because this method is public too; an unready service is never told to show.
    const bool ready = rewarded ? IsServiceRewardedAdsAvailable() : IsServiceDefaultAdsAvailable();
    if (!ready) {
        if (completed)
            completed(false);
        return;
    }
    const std::string placement =
        rewarded ? ServiceRewardedPlacementID() : IVideoAdService::DEFAULT_PLACEMENT;
    // The callback moves into the lambda, which keeps it until the service reports. Only Failed
    // gives false; skipped and finished videos both give true.
    VideoAdService::Current().Show(placement,
                                   [completed = std::move(completed)](ShowResult result) {
                                       if (completed)
                                           completed(result != ShowResult::Failed);
                                   });
}

bool AdsManager::IsVideoAvailable(bool) {
    return IsServiceRewardedAdsAvailable();
}

bool AdsManager::IsServiceDefaultAdsAvailable() {
    return VideoAdService::Current().IsReady(IVideoAdService::DEFAULT_PLACEMENT);
}

bool AdsManager::IsServiceRewardedAdsAvailable() {
    return VideoAdService::Current().IsReady(ServiceRewardedPlacementID());
}
