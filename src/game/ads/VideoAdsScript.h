#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/ads/ShowResult.h"

#include <string>

// The thin wrapper of the video-ad service: initialises it, pre-loads the game's placements,
// keeps the banner up and shows a placement on request.
class VideoAdsScript : public Component {
public:
    static inline const char* REWARDED_PLACEMENT = "Rewarded_Android";
    static inline const char* INTERSTITIAL_PLACEMENT = "Interstitial_Android";
    static inline const char* BANNER_PLACEMENT = "Banner_Android";

    // The last wrapper that has started; none before that.
    static Handle<VideoAdsScript> Instance() { return _instance; }

    void RequestServiceAd();
    void LoadVideoAD();
    void LoadInterstitialAd();
    void LoadBanerAD();
    void ShowBanerAD();
    void ShowServiceAd();
    void ShowServiceRewardedAd();
    // Grants nothing, whatever the result.
    void HandleRewardedVideoRegion(ShowResult result);
    bool IsServiceAdsAvailable() const;
    // Whether a video this wrapper asked for is still on screen (its result has not come).
    bool IsShowingAd() const { return _showsInFlight > 0; }

    std::string serviceAdsId = "house-ads";

protected:
    // When created: initialises the service.
    void Awake() override;
    // Before the first frame: registers as the instance, pre-loads and puts up the banner.
    void Start() override;

private:
    void ShowTracked(const std::string& placement, bool handleRewarded);

    static inline Handle<VideoAdsScript> _instance;
    int _showsInFlight = 0;
};
