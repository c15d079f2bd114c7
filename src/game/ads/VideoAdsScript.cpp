/*
 * Drives whichever service is installed, from the component's own hooks: Awake initialises it,
 * then Start loads the placements and puts up the banner. That order matters, as the house-ad
 * service rejects loads before initialisation and forgets them on it. The service is fetched anew
 * for each call and never stored, so a replacement takes effect at once.
 */
#include "game/ads/VideoAdsScript.h"

#include "game/ads/VideoAdService.h"

void VideoAdsScript::Awake() {
    RequestServiceAd();
}

void VideoAdsScript::Start() {
    _instance = Handle<VideoAdsScript>(this);
    LoadVideoAD();
    LoadInterstitialAd();
    LoadBanerAD();
    ShowBanerAD();
}

void VideoAdsScript::RequestServiceAd() {
    VideoAdService::Current().Initialize(serviceAdsId, false);
}

void VideoAdsScript::LoadVideoAD() {
    VideoAdService::Current().Load(REWARDED_PLACEMENT);
}

void VideoAdsScript::LoadInterstitialAd() {
    VideoAdService::Current().Load(INTERSTITIAL_PLACEMENT);
}

void VideoAdsScript::LoadBanerAD() {
    IVideoAdService& service = VideoAdService::Current();
    service.Load(BANNER_PLACEMENT);
    service.SetBannerPosition(BannerPosition::BottomCenter);
}

void VideoAdsScript::ShowBanerAD() {
    IVideoAdService& service = VideoAdService::Current();
    service.ShowBanner(BANNER_PLACEMENT);
    service.SetBannerPosition(BannerPosition::BottomCenter);
}

void VideoAdsScript::ShowServiceAd() {
    if (VideoAdService::Current().IsReady(IVideoAdService::DEFAULT_PLACEMENT))
        ShowTracked(INTERSTITIAL_PLACEMENT, false);
}

void VideoAdsScript::ShowServiceRewardedAd() {
    // When the placement is not ready the request is dropped silently: nothing is counted and no
    // result arrives.
    if (VideoAdService::Current().IsReady(REWARDED_PLACEMENT))
        ShowTracked(REWARDED_PLACEMENT, true);
}

void VideoAdsScript::HandleRewardedVideoRegion(ShowResult) {}

bool VideoAdsScript::IsServiceAdsAvailable() const {
    return VideoAdService::Current().IsReady(REWARDED_PLACEMENT);
}

void VideoAdsScript::ShowTracked(const std::string& placement, bool handleRewarded) {
    // Counted before Show, because a placement that is not ready reports Failed inside that call;
    // the count then goes from 0 to 1 and back to 0.
    ++_showsInFlight;
    // The result may come after this wrapper is gone (a service outliving the world).
    Handle<VideoAdsScript> self(this);
    VideoAdService::Current().Show(placement, [self, handleRewarded](ShowResult result) {
        VideoAdsScript* script = self.Get();
        if (!script)
            return;
        // Lowered before the handler is called, so IsShowingAd no longer includes this video by
        // then.
        --script->_showsInFlight;
        if (handleRewarded)
            script->HandleRewardedVideoRegion(result);
    });
}
