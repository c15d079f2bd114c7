/*
 * Checks the script that passes ad requests on to the service, by comparing the calls the fake has
 * noted with exact lists. Adding the component initialises the service at once, while Instance,
 * the loads and the banner wait for the first frame. Tests that request an ad therefore call Make
 * and then Step.
 */
#include "game/ads/VideoAdsScript.h"

#include "AdsTestSupport.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class VideoAds : public AdsFixture {
protected:
    Handle<VideoAdsScript> Make() {
        auto script = world.CreateObject("VideoAds").AddComponent<VideoAdsScript>();
        return script;
    }
};

TEST_F(VideoAds, InitialisesWhenCreatedThenLoadsEveryPlacementAndKeepsTheBannerBottomCentre) {
    auto script = Make();
    EXPECT_THAT(service->calls, ElementsAre("Initialize house-ads live"));
    EXPECT_FALSE(VideoAdsScript::Instance());
    Step();
    EXPECT_EQ(VideoAdsScript::Instance(), script);
    // The position is sent both before and after the banner is shown within this one frame. The
    // whole list is compared, so an extra or reordered call fails too.
    EXPECT_THAT(service->calls,
                ElementsAre("Initialize house-ads live", "Load Rewarded_Android",
                            "Load Interstitial_Android", "Load Banner_Android",
                            "BannerPosition BottomCenter", "ShowBanner Banner_Android",
                            "BannerPosition BottomCenter"));
}

TEST_F(VideoAds, RewardedRequestShowsOnlyAReadyVideoAndTracksItUntilItsResult) {
    auto script = Make();
    Step();
    script->ShowServiceRewardedAd();
    EXPECT_TRUE(service->shown.empty());
    EXPECT_FALSE(script->IsShowingAd());

    // The earlier request was dropped, not queued, so the one made now accounts for the single
    // show.
    service->ready["Rewarded_Android"] = true;
    script->ShowServiceRewardedAd();
    EXPECT_THAT(service->shown, ElementsAre("Rewarded_Android"));
    EXPECT_TRUE(script->IsShowingAd());
    service->End(ShowResult::Skipped);
    EXPECT_FALSE(script->IsShowingAd());
}

TEST_F(VideoAds, InterstitialRequestAsksTheDefaultPlacementButShowsTheInterstitial) {
    auto script = Make();
    Step();
    // The interstitial's own readiness does not let the request through. The default placement's
    // does, yet the id handed to Show is the interstitial's.
    service->ready["Interstitial_Android"] = true;
    script->ShowServiceAd();
    EXPECT_TRUE(service->shown.empty());
    service->ready[""] = true;
    script->ShowServiceAd();
    EXPECT_THAT(service->shown, ElementsAre("Interstitial_Android"));
}

} // namespace
