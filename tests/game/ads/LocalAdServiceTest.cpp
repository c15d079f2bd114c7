/*
 * Runs LocalAdService in a World stepped frame by frame and checks what appears on screen and
 * when. A video becomes ready once its placement is loaded, the run has reached a second game and
 * the interval is over. Tests that show one therefore go through ReachAReadyVideo, call Show, and
 * then wait through the notice and the video. Waits stop just before and just after a limit to pin
 * down the moment a state changes.
 */
#include "game/ads/LocalAdService.h"

#include "AdsTestSupport.h"
#include "engine/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

constexpr const char* REWARDED = "Rewarded_Android";
// What a player sees of the house ads, in game time: a loaded placement is ready 3 s later, a
// video comes at most every 3 minutes, is announced 2 s ahead and runs for 5 s.
constexpr float LOAD_SECONDS = 3.0f;
constexpr float VIDEO_INTERVAL_SECONDS = 180.0f;
constexpr float NOTICE_SECONDS = 2.0f;
constexpr float VIDEO_SECONDS = 5.0f;

class HouseAds : public AdsFixture {
protected:
    // The scenes are empty because only their loads matter here. Starting in Splash leaves the
    // first Game load to the test.
    void SetUp() override {
        AdsFixture::SetUp();
        world.RegisterScene("Game", [] {});
        world.RegisterScene("Splash", [] {});
        world.LoadSceneNow("Splash");
        ads.Initialize("house", false);
        ads.Load(REWARDED);
    }
    // Banner content is set on the host type, not on one instance, so it would otherwise carry
    // over into the next test.
    void TearDown() override {
        HouseAdHost::SetBannerContent(nullptr);
        AdsFixture::TearDown();
    }

    void Wait(float seconds) {
        // Summed frame times can fall a hair short of the exact value; the small tolerance keeps
        // that from costing one more frame.
        const double end = world.TimeSinceStart() + seconds - 1e-6;
        while (world.TimeSinceStart() < end)
            Step();
    }

    // A game scene load through the frame loop, as a restart does it.
    void LoadGame() {
        // LoadScene leaves the work to the frame loop, so the step after it is part of the load.
        world.LoadScene("Game");
        Step();
    }

    // From the run's first game into the second, with the video interval over.
    void ReachAReadyVideo() {
        // The first game yields no video however long it lasts, hence the second load after the
        // wait. A failing assertion at the end leaves this helper only, and the calling test goes
        // on.
        LoadGame();
        Wait(VIDEO_INTERVAL_SECONDS);
        LoadGame();
        ASSERT_TRUE(ads.IsReady(REWARDED));
    }

    bool Active(const char* name) const {
        // Inactive objects can be found by name too, so finding one is not enough. The hierarchy
        // check also treats an object under a hidden parent as hidden.
        auto object = world.Find(name);
        return object && object->ActiveInHierarchy();
    }

    // Gives an empty handle both when the button is absent and when it is hidden.
    Handle<Button> SkipButton() const {
        return Active("AdSkipButton") ? world.Find("AdSkipButton")->GetComponent<Button>()
                                      : Handle<Button>();
    }

    LocalAdService ads;
    std::vector<ShowResult> results;
    // Appends to the fixture's list, so a test that shows several videos has to clear results in
    // between.
    IVideoAdService::ShowCallback record = [this](ShowResult result) { results.push_back(result); };
};

TEST_F(HouseAds, NoVideoInTheFirstGameOfARunHoweverLongItLasts) {
    LoadGame();
    // Twice the interval, so the refusal can only come from this being the first game. The time
    // still counts: right after the next load a video is ready.
    Wait(VIDEO_INTERVAL_SECONDS * 2);
    EXPECT_FALSE(ads.IsReady(REWARDED));
    ads.Show(REWARDED, record);
    EXPECT_THAT(results, ElementsAre(ShowResult::Failed));
    EXPECT_FALSE(Active("AdNotice"));
    LoadGame();
    EXPECT_TRUE(ads.IsReady(REWARDED));
    // The default placement needs no Load of its own, unlike the interstitial below.
    EXPECT_TRUE(ads.IsReady(IVideoAdService::DEFAULT_PLACEMENT));
    EXPECT_FALSE(ads.IsReady("Interstitial_Android")) << "never loaded";
}

TEST_F(HouseAds, LaterGamesWaitForTheIntervalFromTheStartOfTheRun) {
    LoadGame();
    LoadGame();
    // With the second game already begun, the interval alone holds the video back: 179 s is too
    // early, 180.1 s is enough.
    Wait(VIDEO_INTERVAL_SECONDS - 1);
    EXPECT_FALSE(ads.IsReady(REWARDED));
    Wait(1.1f);
    EXPECT_TRUE(ads.IsReady(REWARDED));
}

TEST_F(HouseAds, AShowIsAnnouncedForTwoSecondsBeforeTheVideoStarts) {
    ReachAReadyVideo();
    ads.Show(REWARDED, record);
    // A show counts as running from the request on, notice included, and meanwhile no other video
    // is ready.
    EXPECT_TRUE(ads.IsShowingVideo());
    EXPECT_FALSE(ads.IsReady(REWARDED));
    Step();
    ASSERT_TRUE(Active("AdNotice"));
    EXPECT_EQ(world.Find("AdNoticeText")->GetComponent<Text>()->GetText(), "Ad in 2 s");
    EXPECT_FALSE(Active("AdPanel"));
    // One frame has already passed, so this stops near 1.92 s, inside the notice; the 0.15 s below
    // leads to about 2.07 s, past its end.
    Wait(NOTICE_SECONDS - 0.1f);
    EXPECT_TRUE(Active("AdNotice"));
    EXPECT_FALSE(Active("AdPanel"));
    Wait(0.15f);
    EXPECT_FALSE(Active("AdNotice"));
    EXPECT_TRUE(Active("AdPanel"));
    EXPECT_TRUE(results.empty());
}

TEST_F(HouseAds, ASceneLoadDuringTheNoticeCancelsTheVideoWhichStaysReady) {
    ReachAReadyVideo();
    ads.Show(REWARDED, record);
    // Half of the notice is left when the scene changes. The later wait outlasts that half, so a
    // video that started regardless would be seen.
    Wait(1);
    LoadGame();
    Step();
    EXPECT_THAT(results, ElementsAre(ShowResult::Failed));
    Wait(NOTICE_SECONDS);
    EXPECT_FALSE(Active("AdNotice"));
    EXPECT_FALSE(Active("AdPanel"));
    // A cancelled show does not use up the video: no new interval has to pass.
    EXPECT_TRUE(ads.IsReady(REWARDED));
}

TEST_F(HouseAds, AfterAVideoEndsTheNextWaitsAFullInterval) {
    struct Case {
        const char* name;
        bool skip;
        ShowResult result;
    };
    for (const Case& c : {Case{"skipped", true, ShowResult::Skipped},
                          Case{"watched", false, ShowResult::Finished}}) {
        SCOPED_TRACE(c.name);
        results.clear();
        ReachAReadyVideo();
        ads.Show(REWARDED, record);
        Wait(NOTICE_SECONDS + 0.05f);
        ASSERT_TRUE(SkipButton());
        if (c.skip) {
            SkipButton()->Click();
        } else {
            // The video is about 0.05 s old, so this stops near 4.95 s of its 5 s and the next
            // wait ends near 5.1 s.
            Wait(VIDEO_SECONDS - 0.1f);
            EXPECT_TRUE(results.empty());
            Wait(0.15f);
        }
        EXPECT_THAT(results, ElementsAre(c.result));
        EXPECT_FALSE(SkipButton());
        EXPECT_FALSE(ads.IsShowingVideo());
        LoadGame();
        // The interval counts anew from the end of the video, whether skipped or watched. Being in
        // a later game does not shorten it.
        Wait(VIDEO_INTERVAL_SECONDS - 1);
        EXPECT_FALSE(ads.IsReady(REWARDED));
        Wait(1.1f);
        EXPECT_TRUE(ads.IsReady(REWARDED));
    }
}

TEST_F(HouseAds, TheBannerAppearsAtTheBottomCentreOnceLoadedOnlyWhenItHasContent) {
    for (bool content : {false, true}) {
        SCOPED_TRACE(content ? "with content" : "without content");
        // The content function does nothing; what decides is whether one is set at all.
        HouseAdHost::SetBannerContent(content ? HouseAdHost::BannerContent([](GameObject&) {})
                                              : HouseAdHost::BannerContent());
        LocalAdService own;
        own.Initialize("house", false);
        own.Load("Banner_Android");
        own.ShowBanner("Banner_Android");
        own.SetBannerPosition(BannerPosition::BottomCenter);
        Step();
        auto banner = world.Find("AdBanner");
        ASSERT_TRUE(banner);
        EXPECT_FALSE(banner->ActiveSelf());
        // Just past the loading time. Without content the banner stays hidden even though its
        // placement is loaded.
        Wait(LOAD_SECONDS + 0.1f);
        EXPECT_EQ(banner->ActiveSelf(), content);
        auto rect = banner->GetComponent<RectTransform>();
        // Anchored to the middle of the parent's lower edge, with the pivot on its own lower edge,
        // the banner grows upwards from the bottom.
        EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.5f);
        EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.0f);
        EXPECT_FLOAT_EQ(rect->pivot.y, 0.0f);
        // Removes the banner with its parent, so the next pass cannot find this one by name.
        world.DestroyImmediate(*banner->Parent());
    }
}

} // namespace
