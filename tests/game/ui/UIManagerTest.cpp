/*
 * Runs the game scene's screens against a real LevelManager and checks what reaches the texts, the
 * ads and the rating offer. UIManager connects the level's GameStarted and GameOver events to the
 * panels; the tests raise those events or show the panels directly, feed points through
 * BoardOnScored and read the results back from the widgets, the preferences or the ad service's
 * record. Showing the game over panel is the busiest path: it writes the scores, asks for a
 * rewarded video, moves the ad pacing on and may bring up the rating pop-up. RatingOffer adds the
 * shared manager needed for that last step.
 */
#include "game/ui/UIManager.h"

#include "UITestSupport.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoAdsScript.h"
#include "game/control/GameManager.h"
#include "game/control/LevelManager.h"
#include "game/storage/PrefManager.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/MorePanel.h"
#include "game/ui/RatingPopUp.h"
#include "game/ui/SharedUIManager.h"

#include <gmock/gmock.h>

using namespace Game;
using ::testing::ElementsAre;

namespace {

// The game scene's screens over a level whose score the test sets; the level has no board,
// so its creation logs an error that the fixture clears.
class GameScreens : public UIFixture {
protected:
    // The in-game panel is left active, while the game over and more panels are switched off and
    // so can be shown. The manager is created last because it takes handles to all three. The log
    // is cleared at the very end, so tests that expect an empty log see only their own entries.
    void SetUp() override {
        UIFixture::SetUp();
        world.BeginBuild();
        level = world.CreateObject("Level").AddComponent<LevelManager>(nullptr, nullptr);

        auto& play = UIFactory::MakePanelObject(*canvas, "GamePlayPanel", {0, 0}, UIFactory::CLEAR);
        scoreText = UIFactory::MakeText(play, "ScoreText", "", 72, {0, 380}, {300, 100});
        bestText = UIFactory::MakeText(play, "BestText", "", 32, {0, 440}, {300, 50});
        gamePlay = play.AddComponent<GamePlayPanel>(scoreText, bestText);
        gamePlay->anim = UIFactory::PanelAnimator(gamePlay->Object());

        auto& over = UIFactory::MakePanelObject(*canvas, "GameOverPanel", {460, 520},
                                                UIFactory::PANEL_COLOR);
        overScore = UIFactory::MakeText(over, "GameOverScoreText", "", 72, {0, 80}, {300, 100});
        overBest = UIFactory::MakeText(over, "GameOverBestText", "", 32, {0, -20}, {300, 50});
        GameObject& badge = UIFactory::MakeRect(over, "NewBestBadge", {0, 260}, {200, 50});
        badge.SetActive(false);
        newBestBadge = Handle<GameObject>(&badge);
        gameOver = over.AddComponent<GameOverPanel>(overBest, overScore, newBestBadge);
        gameOver->anim = UIFactory::PanelAnimator(gameOver->Object());
        over.SetActive(false);

        auto& more =
            UIFactory::MakePanelObject(*canvas, "MorePanel", {460, 360}, UIFactory::PANEL_COLOR);
        morePanel = more.AddComponent<MorePanel>();
        morePanel->anim = UIFactory::PanelAnimator(morePanel->Object());
        more.SetActive(false);

        manager =
            world.CreateObject("UIManager").AddComponent<UIManager>(gamePlay, gameOver, morePanel);
        world.EndBuild();
        Log::Clear();
    }

    // Kept out of SetUp so that tests can also run without the ad component. The step lets the new
    // component go through its first frame before a test relies on it.
    void AddAds() {
        ads = world.CreateObject("VideoAds").AddComponent<VideoAdsScript>();
        Step();
    }

    Handle<LevelManager> level;
    Handle<Text> scoreText, bestText, overScore, overBest;
    Handle<GameObject> newBestBadge;
    Handle<GamePlayPanel> gamePlay;
    Handle<GameOverPanel> gameOver;
    Handle<MorePanel> morePanel;
    Handle<UIManager> manager;
    Handle<VideoAdsScript> ads;
};

// At first the panel's object is active although its state is Hide, so calling Show would be
// rejected. The event must check for that; the empty log shows that no rejection took place. Once
// the panel has been hidden, the same event starts its show animation.
TEST_F(GameScreens, GameStartedShowsAHiddenInGamePanelAndLeavesAShownOneAlone) {
    LevelManager::GameStarted.Raise();
    EXPECT_EQ(gamePlay->CurrentShowState(), ShowState::Hide);
    EXPECT_TRUE(Log::Lines().empty());

    gamePlay->Hide(false, nullptr);
    LevelManager::GameStarted.Raise();
    EXPECT_EQ(gamePlay->CurrentShowState(), ShowState::ShowAnimation);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(GameScreens, InGamePanelWritesTheScoreAndTheStoredBestEveryFrame) {
    PrefManager::SetInt("BEST_SCORE", 40);
    level->BoardOnScored(7);
    Step();
    EXPECT_EQ(TextOf(scoreText), "7");
    EXPECT_EQ(TextOf(bestText), "40");
    // Points add up: 7 and then 40 make 47, which passes the stored best of 40, so both texts show
    // 47. Before that the best text keeps the stored 40.
    level->BoardOnScored(40);
    Step();
    EXPECT_EQ(TextOf(scoreText), "47");
    EXPECT_EQ(TextOf(bestText), "47");
}

// The loop gives the panel 120 frames, about 2 s at 60 frames a second, against a delay of 1.2 s.
// It may appear no earlier than the delay and at most one frame later; the 1e-4 allows for
// rounding in the summed time.
TEST_F(GameScreens, GameOverPanelStartsToAppearInTheFirstFrameAfterTheDelay) {
    Step();
    const double overAt = world.TimeSinceStart();
    LevelManager::GameOver.Raise();
    double shownAt = -1;
    for (int frame = 0; frame < 120 && shownAt < 0; ++frame) {
        Step();
        if (gameOver->Showing())
            shownAt = world.TimeSinceStart();
    }
    ASSERT_GE(shownAt, 0);
    EXPECT_EQ(gameOver->CurrentShowState(), ShowState::ShowAnimation);
    // The panel comes 1.2 s of game time after the game is over, at the first frame after it.
    EXPECT_GE(shownAt - overAt, 1.2 - 1e-4);
    EXPECT_LT(shownAt - overAt, 1.2 + 1.0 / 60 + 1e-4);
}

TEST_F(GameScreens, GameOverTextsAreWrittenOnlyWhenThePanelHasFinishedAppearing) {
    level->BoardOnScored(12);
    PrefManager::SetInt("BEST_SCORE", 30);
    // A marker text makes an early write visible: it must survive the show animation and be
    // replaced only when the panel reaches Show.
    overScore->SetText("old");
    gameOver->Show(true, nullptr);
    Step();
    EXPECT_EQ(gameOver->CurrentShowState(), ShowState::ShowAnimation);
    EXPECT_EQ(TextOf(overScore), "old");
    Settle();
    EXPECT_EQ(gameOver->CurrentShowState(), ShowState::Show);
    EXPECT_EQ(TextOf(overScore), "12");
    EXPECT_EQ(TextOf(overBest), "30");
}

// The badge needs a best that was really raised: 12 points against a stored 12 do not count,
// against 10 they do. It must also stay off until the panel has fully appeared, together with the
// score texts.
TEST_F(GameScreens, NewBestShowsWithTheScoresOnlyWhenThisGameRaisedTheBest) {
    struct Case {
        const char* name;
        int storedBest;
        int points;
        bool newBest;
    };
    for (const Case& c : {Case{"below the best", 30, 12, false}, Case{"equal to it", 12, 12, false},
                          Case{"above it", 10, 12, true}}) {
        SCOPED_TRACE(c.name);
        PrefManager::SetInt(MyGame::GameManager::BEST_SCORE_KEY, c.storedBest);
        // One game: a fresh manager and level, as a load of the game scene brings.
        manager->Object().SetActive(false);
        manager->Object().SetActive(true);
        // Adds only what is missing to reach the wanted score, since the level is kept between the
        // cases. With 12 points in each case the first call adds 12, and later ones add 0 if the
        // score is still there.
        level->BoardOnScored(c.points - level->Score());
        gameOver->Show(true, nullptr);
        Step();
        EXPECT_FALSE(newBestBadge->ActiveSelf()) << "before the panel has appeared";
        Settle();
        EXPECT_EQ(newBestBadge->ActiveSelf(), c.newBest);
        // Hides without animation so that the panel is inactive when the next case shows it; Show
        // on an active panel would throw.
        gameOver->Hide(false, nullptr);
    }
}

// Each game over shows one rewarded video and lowers the pacing counter by one, from 3 to 2, 1 and
// 0. The video is made ready again in every round, and End closes it before the next game over.
TEST_F(GameScreens, EveryGameOverAsksForARewardedVideoBeforeTheAdPacingStep) {
    AddAds();
    AdsManager::SetAdsPassLeftCount(3);
    for (int gameOverCount = 1; gameOverCount <= 3; ++gameOverCount) {
        service->ready["Rewarded_Android"] = true;
        gameOver->Show(false, nullptr);
        EXPECT_EQ(service->shown.size(), static_cast<size_t>(gameOverCount));
        EXPECT_EQ(AdsManager::AdsPassLeftCount(), 3 - gameOverCount);
        service->End(ShowResult::Finished);
        gameOver->Hide(false, nullptr);
    }
    EXPECT_THAT(service->shown,
                ElementsAre("Rewarded_Android", "Rewarded_Android", "Rewarded_Android"));
}

// Without the ad component there is no video to wait for, yet the counter must still drop from 2
// to 1, the score must be written and nothing may be logged.
TEST_F(GameScreens, WithoutTheAdComponentAGameOverStillRunsTheAdPacing) {
    AdsManager::SetAdsPassLeftCount(2);
    gameOver->Show(false, nullptr);
    EXPECT_EQ(AdsManager::AdsPassLeftCount(), 1);
    EXPECT_EQ(TextOf(overScore), "0");
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(GameScreens, RestartFromTheGameOverPanelReloadsTheActiveSceneAtOnce) {
    int builds = 0;
    world.RegisterScene("Game", [&] { ++builds; });
    world.LoadSceneNow("Game");
    // LoadSceneNow has already run the builder once, so the counter is reset to count only the
    // restart. The panel is created after that load and thus belongs to the scene being reloaded.
    builds = 0;
    auto restart =
        world.CreateObject("Over").AddComponent<GameOverPanel>(Handle<Text>(), Handle<Text>());
    restart->OnClickRestart();
    // The click only requests the load; the scene is rebuilt in the next frame, not in the middle
    // of the button's handler.
    EXPECT_EQ(builds, 0);
    Step();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(world.ActiveSceneName(), "Game");
}

TEST_F(GameScreens, MoreButtonOpensTheMorePanelAndASecondPressIsRejected) {
    gamePlay->OnClickMore();
    EXPECT_EQ(morePanel->CurrentShowState(), ShowState::ShowAnimation);
    EXPECT_TRUE(Log::Lines().empty());
    // The more panel is already active from the first press, so the second Show throws and leaves
    // the running animation as it was.
    EXPECT_ANY_THROW(gamePlay->OnClickMore());
    EXPECT_EQ(morePanel->CurrentShowState(), ShowState::ShowAnimation);
}

// Registers a SharedUIManager that holds nothing but the rating pop-up and sets the game count to
// 6, one above the starting minimum of 5, so the offer is available unless a test lowers the
// count.
class RatingOffer : public GameScreens {
protected:
    void SetUp() override {
        GameScreens::SetUp();
        auto& shared = world.CreateObject("Shared");
        auto& ratingObject =
            UIFactory::MakePanelObject(*canvas, "RatingPopUp", {400, 300}, UIFactory::PANEL_COLOR);
        rating = ratingObject.AddComponent<RatingPopUp>();
        ratingObject.SetActive(false);
        SharedUIManager::Panels panels;
        panels.ratingPopUp = rating;
        shared.AddComponent<SharedUIManager>(panels);
        PrefManager::SetInt("TOTAL_GAME_COUNT", 6);
    }

    Handle<RatingPopUp> rating;
};

TEST_F(RatingOffer, WaitsUntilTheRewardedVideoHasEndedAndIsOfferedOncePerRun) {
    AddAds();
    service->ready["Rewarded_Android"] = true;
    gameOver->Show(false, nullptr);
    // Three frames pass with the video still open, to prove that the pop-up waits for its end and
    // not merely for the next frame. A skipped video counts as ended as well.
    Step(3);
    EXPECT_FALSE(rating->Showing());
    service->End(ShowResult::Skipped);
    Step();
    EXPECT_TRUE(rating->Showing());

    // The pop-up is closed without an answer and the count is unchanged, so the second game over
    // stays without an offer only because one was already made in this run.
    rating->Hide(false, nullptr);
    gameOver->Hide(false, nullptr);
    gameOver->Show(false, nullptr);
    Step(2);
    EXPECT_FALSE(rating->Showing());
}

// Five games only equal the minimum and the comparison is strict, so no offer may follow even
// though no video holds it back.
TEST_F(RatingOffer, IsNotOfferedWhileUnavailable) {
    PrefManager::SetInt("TOTAL_GAME_COUNT", 5);
    gameOver->Show(false, nullptr);
    Step(2);
    EXPECT_FALSE(rating->Showing());
}

} // namespace
