#pragma once

#include "game/common/Singleton.h"

#include <functional>
#include <string>

// The pacing of ad slots between game overs and the user's answer to the consent question.
// The count of game overs still to let pass lives in the store across runs; every stored
// value is read and written on each access.
class AdsManager : public Singleton<AdsManager> {
public:
    using Completed = std::function<void(bool)>;

    static inline const char* ADS_PASS_LEFT_COUNT_KEY = "AdsPassLeftCount";
    static inline const char* CONSENT_ACTIVE_KEY = "ConsentActive";

    bool Initialized() const { return _initialized; }
    void Init();

    // A read of an absent count draws and stores one first.
    static int AdsPassLeftCount();
    static void SetAdsPassLeftCount(int value);
    // Whether the consent question has been answered, whatever the answer.
    static bool HaveSetupConsent();
    static bool ConsentActive();
    static void SetConsentActive(bool value);
    static std::string ServiceRewardedPlacementID();

    // One pacing step; the game-over panel runs it once per game over.
    static void ShowOrPassAdsIfCan();
    static void PassAdsIfCan();
    static void ShowAdsIfPassedIfCan();
    // Draws the next count from the settings' bounds, both inclusive.
    static void SetForNextAds();
    // The ad slot the pacing opens; it shows nothing.
    static void ShowInterstitial();
    static bool IsInterstitialAvailable();

    static void ShowVideoAds(bool rewarded, Completed completed);
    static void ShowServiceVideoAds(bool rewarded, Completed completed);
    static bool IsVideoAvailable(bool rewarded);
    static bool IsServiceDefaultAdsAvailable();
    static bool IsServiceRewardedAdsAvailable();

protected:
    // Before the manager's first frame: an install that has answered the consent question
    // counts as initialised.
    void Start() override;

private:
    bool _initialized = false;
};
