#include "game/ads/LocalAdService.h"

#include "AdsTestSupport.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RectTransform.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class HouseAds : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        ads.Initialize("house", false);
    }

    void Wait(float seconds) {
        const double end = world.TimeSinceStart() + seconds - 1e-6;
        while (world.TimeSinceStart() < end)
            Step();
    }

    Handle<Button> SkipButton() const {
        auto object = world.Find(HouseAdHost::SKIP_BUTTON_NAME);
        return object && object->ActiveInHierarchy() ? object->GetComponent<Button>()
                                                     : Handle<Button>();
    }

    LocalAdService ads;
    std::vector<ShowResult> results;
    IVideoAdService::ShowCallback record = [this](ShowResult result) { results.push_back(result); };
};

TEST_F(HouseAds, PlacementsBecomeReadyAFewSecondsOfGameTimeAfterLoading) {
    ads.Load("Rewarded_Android");
    EXPECT_FALSE(ads.IsReady("Rewarded_Android"));
    EXPECT_FALSE(ads.IsReady("Interstitial_Android"));
    Wait(LocalAdService::READY_DELAY_SECONDS - 0.1f);
    EXPECT_FALSE(ads.IsReady("Rewarded_Android"));
    Wait(0.2f);
    EXPECT_TRUE(ads.IsReady("Rewarded_Android"));
    EXPECT_TRUE(ads.IsReady(IVideoAdService::DEFAULT_PLACEMENT));
    EXPECT_FALSE(ads.IsReady("Interstitial_Android"));
}

TEST_F(HouseAds, ShowingAPlacementThatIsNotReadyFailsAtOnce) {
    ads.Load("Rewarded_Android");
    ads.Show("Rewarded_Android", record);
    EXPECT_THAT(results, ElementsAre(ShowResult::Failed));
    EXPECT_FALSE(SkipButton());
}

TEST_F(HouseAds, TheSkipButtonEndsTheVideoAsSkippedAndThePlacementIsReadyAgainLater) {
    ads.Load("Rewarded_Android");
    Wait(LocalAdService::READY_DELAY_SECONDS + 0.1f);
    ads.Show("Rewarded_Android", record);
    EXPECT_TRUE(ads.IsShowingVideo());
    EXPECT_FALSE(ads.IsReady("Rewarded_Android"));
    Step();
    ASSERT_TRUE(SkipButton());
    SkipButton()->Click();
    EXPECT_THAT(results, ElementsAre(ShowResult::Skipped));
    EXPECT_FALSE(SkipButton());
    EXPECT_FALSE(ads.IsReady("Rewarded_Android"));
    Wait(LocalAdService::READY_DELAY_SECONDS + 0.1f);
    EXPECT_TRUE(ads.IsReady("Rewarded_Android"));
}

TEST_F(HouseAds, AVideoLeftToRunEndsAsFinishedWhenItsCountdownIsOver) {
    Wait(LocalAdService::READY_DELAY_SECONDS + 0.1f);
    ads.Show(IVideoAdService::DEFAULT_PLACEMENT, record);
    Wait(LocalAdService::VIDEO_SECONDS - 0.1f);
    EXPECT_TRUE(results.empty());
    Wait(0.2f);
    EXPECT_THAT(results, ElementsAre(ShowResult::Finished));
    EXPECT_FALSE(ads.IsShowingVideo());
}

TEST_F(HouseAds, TheBannerStripAppearsAtTheBottomCentreOnceItsPlacementIsReady) {
    ads.Load("Banner_Android");
    ads.ShowBanner("Banner_Android");
    ads.SetBannerPosition(BannerPosition::BottomCenter);
    Step();
    auto banner = world.Find(HouseAdHost::BANNER_NAME);
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->ActiveSelf());
    Wait(LocalAdService::READY_DELAY_SECONDS + 0.1f);
    EXPECT_TRUE(banner->ActiveSelf());
    auto rect = banner->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.5f);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.0f);
    EXPECT_FLOAT_EQ(rect->pivot.y, 0.0f);
}

} // namespace
