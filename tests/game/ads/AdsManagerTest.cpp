/*
 * Checks two sides of AdsManager: the countdown of game overs between ad slots, and the way video
 * requests reach the ad service and report back. The countdown is kept in the preferences under
 * one key, so the tests follow it by reading that key after each call. A count above zero is
 * lowered by one per game over; a count of zero or less opens a slot and is replaced by a new
 * draw. Draws lie within the bounds in the settings file, 2 to 4 unless a test writes others.
 */
#include "game/ads/AdsManager.h"

#include "AdsTestSupport.h"
#include "engine/Random.h"
#include "game/storage/PrefManager.h"

#include <gmock/gmock.h>

#include <algorithm>

#include <set>

using ::testing::ElementsAre;

namespace {

class AdsPacing : public AdsFixture {
protected:
    // The default of -100 lies outside the ranges expected below, so a missing key fails a test
    // instead of passing for a count.
    static int StoredCount() { return PrefManager::GetInt("AdsPassLeftCount", -100); }
};

TEST_F(AdsPacing, FirstGameOverOfAFreshInstallDrawsTheCountAndLowersItAtOnce) {
    std::set<int> firstDraws;
    // Sixty seeds, each starting from an emptied store, give the three possible draws ample chance
    // to turn up.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        store.Clear();
        Random::Seed(seed);
        AdsManager::ShowOrPassAdsIfCan();
        const int left = StoredCount();
        ASSERT_GE(left, 1);
        ASSERT_LE(left, 3);
        // The first call draws and lowers in one go, so a draw of 4 is stored as 3; adding 1 gives
        // the draw back.
        firstDraws.insert(left + 1);
    }
    EXPECT_EQ(firstDraws, (std::set<int>{2, 3, 4}));
}

TEST_F(AdsPacing, LetsTheDrawnNumberOfGameOversPassThenOpensASlotAndDrawsAgain) {
    Random::Seed(7);
    AdsManager::ShowOrPassAdsIfCan();
    // With a draw of 3 the first call stores 2 and the loop then reads 1 and 0, matching 3 - 2 - 0
    // and 3 - 2 - 1 below. The lower bound of 2 makes the loop run at least once, so counts has a
    // last element to read.
    const int drawn = StoredCount() + 1;
    std::vector<int> counts;
    for (int gameOver = 2; gameOver <= drawn; ++gameOver) {
        AdsManager::ShowOrPassAdsIfCan();
        counts.push_back(StoredCount());
    }
    ASSERT_EQ(counts.back(), 0);
    for (size_t i = 0; i < counts.size(); ++i)
        EXPECT_EQ(counts[i], drawn - 2 - static_cast<int>(i));

    // The count stands at 0, so this call opens the slot. The new draw is stored whole, 2 to 4,
    // whereas the very first one was stored already lowered, 1 to 3.
    AdsManager::ShowOrPassAdsIfCan();
    EXPECT_GE(StoredCount(), 2);
    EXPECT_LE(StoredCount(), 4);
}

TEST_F(AdsPacing, WithBoundsZeroEveryGameOverOpensASlotAndTheCountStaysZero) {
    // A draw of 0 is used up at once, so the next game over draws 0 again; a count that was
    // lowered instead would show as -1.
    WriteSettings(0, 0);
    for (int gameOver = 0; gameOver < 4; ++gameOver) {
        AdsManager::ShowOrPassAdsIfCan();
        EXPECT_EQ(StoredCount(), 0);
    }
}

TEST_F(AdsPacing, AStoredCountThatIsUsedUpOpensASlotAtTheNextGameOver) {
    // Zero is where a countdown normally ends and -3 lies beyond it; both must lead to a new draw,
    // not to further lowering.
    for (int stored : {0, -3}) {
        SCOPED_TRACE(stored);
        AdsManager::SetAdsPassLeftCount(stored);
        AdsManager::ShowOrPassAdsIfCan();
        EXPECT_GE(StoredCount(), 2);
        EXPECT_LE(StoredCount(), 4);
    }
}

TEST_F(AdsPacing, WithNegativeBoundsEveryGameOverOpensASlotAndDrawsANegativeCount) {
    WriteSettings(-2, -1);
    for (int gameOver = 0; gameOver < 4; ++gameOver) {
        AdsManager::ShowOrPassAdsIfCan();
        // A negative count that was lowered instead of drawn anew would soon drop below -2.
        EXPECT_GE(StoredCount(), -2);
        EXPECT_LE(StoredCount(), -1);
    }
}

TEST_F(AdsPacing, BoundsInTheWrongOrderDrawFromTheDefaultsAndAreToldOnce) {
    // No number satisfies a minimum of 5 and a maximum of 1, so the draws fall back to 2 to 4.
    // Three draws are made to show that the message is logged once and not repeated.
    WriteSettings(5, 1);
    for (int draw = 0; draw < 3; ++draw) {
        AdsManager::SetForNextAds();
        EXPECT_GE(StoredCount(), 2);
        EXPECT_LE(StoredCount(), 4);
    }
    const auto lines = Log::Take();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const LogLine& line) {
                                return line.text.find("[ads]") == 0 &&
                                       line.text.find("expected x <= y") != std::string::npos;
                            }),
              1);
}

TEST_F(AdsPacing, ReadingAnAbsentCountDrawsAndStoresOne) {
    ASSERT_FALSE(PrefManager::HasKey("AdsPassLeftCount"));
    // Reading has a side effect: with no key present, it draws a count and stores the same value
    // it returns.
    const int count = AdsManager::AdsPassLeftCount();
    EXPECT_EQ(StoredCount(), count);
    EXPECT_GE(count, 2);
    EXPECT_LE(count, 4);
}

TEST_F(AdsPacing, ConsentIsUnansweredUntilEitherAnswerIsStored) {
    EXPECT_FALSE(AdsManager::HaveSetupConsent());
    EXPECT_FALSE(AdsManager::ConsentActive());
    // A refusal is stored as 0, which counts as an answer because the key now exists.
    // ConsentActive alone cannot tell the two apart, as it is false in both cases.
    AdsManager::SetConsentActive(false);
    EXPECT_TRUE(AdsManager::HaveSetupConsent());
    EXPECT_EQ(store.GetInt("ConsentActive", -1), 0);
    AdsManager::SetConsentActive(true);
    EXPECT_TRUE(AdsManager::ConsentActive());
    EXPECT_EQ(store.GetInt("ConsentActive", -1), 1);
}

TEST_F(AdsPacing, ManagerStaysUninitialisedAtStartWhileConsentIsUnanswered) {
    auto& first = world.CreateObject("Ads");
    auto manager = first.AddComponent<AdsManager>();
    Step();
    EXPECT_FALSE(manager->Initialized());
    // Starting without an answer leaves the manager waiting, and an explicit Init completes it.
    manager->Init();
    EXPECT_TRUE(manager->Initialized());
}

TEST_F(AdsPacing, AnsweredConsentMarksTheManagerInitialisedWhenItStarts) {
    // Stored before the manager exists, so its start already finds an answer and no Init call is
    // needed. A refusal serves as well as an agreement.
    AdsManager::SetConsentActive(false);
    auto manager = world.CreateObject("Ads").AddComponent<AdsManager>();
    Step();
    EXPECT_TRUE(manager->Initialized());
}

class AdsVideo : public AdsFixture {};

TEST_F(AdsVideo, VideoWithoutAReadyPlacementReportsFalseAtOnceAndShowsNothing) {
    std::vector<bool> results;
    // With nothing ready the callback runs inside the call itself, so the results can be checked
    // without ending a video.
    AdsManager::ShowVideoAds(true, [&](bool shown) { results.push_back(shown); });
    AdsManager::ShowServiceVideoAds(false, [&](bool shown) { results.push_back(shown); });
    EXPECT_THAT(results, ElementsAre(false, false));
    EXPECT_TRUE(service->shown.empty());
}

TEST_F(AdsVideo, AReadyVideoReportsTrueWhenSkippedOrFinishedAndFalseWhenItFails) {
    service->ready["Rewarded_Android"] = true;
    service->ready[""] = true;
    // A skipped video counts as shown, just like a finished one. The rewarded flag selects the
    // placement, not the way the result is read.
    const struct {
        bool rewarded;
        ShowResult result;
        const char* placement;
        bool expected;
    } cases[] = {
        {true, ShowResult::Skipped, "Rewarded_Android", true},
        {true, ShowResult::Finished, "Rewarded_Android", true},
        {true, ShowResult::Failed, "Rewarded_Android", false},
        {false, ShowResult::Finished, "", true},
    };
    for (const auto& c : cases) {
        std::vector<bool> results;
        AdsManager::ShowVideoAds(c.rewarded, [&](bool shown) { results.push_back(shown); });
        ASSERT_FALSE(service->shown.empty());
        EXPECT_EQ(service->shown.back(), c.placement);
        // The request is still open here; the answer arrives when End passes the result on.
        EXPECT_TRUE(results.empty());
        service->End(c.result);
        EXPECT_THAT(results, ElementsAre(c.expected));
    }
}

TEST_F(AdsVideo, AvailabilityFollowsTheRewardedPlacementWhateverIsAsked) {
    service->ready[""] = true;
    // The argument does not select a placement: with the rewarded one not ready the answer is
    // false, even when a non-rewarded video is asked for.
    EXPECT_FALSE(AdsManager::IsVideoAvailable(false));
    EXPECT_TRUE(AdsManager::IsServiceDefaultAdsAvailable());
    service->ready["Rewarded_Android"] = true;
    EXPECT_TRUE(AdsManager::IsVideoAvailable(false));
    EXPECT_TRUE(AdsManager::IsVideoAvailable(true));
    EXPECT_FALSE(AdsManager::IsInterstitialAvailable());
}

} // namespace
