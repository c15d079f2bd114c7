/*
 * Checks the stored best score and game count, and the frame rate the manager asks for. The score
 * and count are static and go through whichever KeyValueStore is current, so the fixture installs
 * a new store for each test and detaches it afterwards.
 */
#include "game/control/GameManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <vector>

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { KeyValueStore::SetCurrent(&store); }
    // Detaches the store before the fixture destroys it, so the static pointer does not outlive
    // its target.
    void TearDown() override { KeyValueStore::SetCurrent(nullptr); }

    KeyValueStore store{":memory:"};
};

TEST_F(GameManagerTest, KeepsTheBestScoreFromGoingDown) {
    std::vector<int> raised;
    const auto id =
        MyGame::GameManager::TopScoreChanged.Subscribe([&](int value) { raised.push_back(value); });
    MyGame::GameManager::SetBEST_SCORE(50);
    // Neither an equal score nor a lower one may raise the event, so the list ends with a single
    // 50.
    MyGame::GameManager::SetBEST_SCORE(50);
    MyGame::GameManager::SetBEST_SCORE(20);
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(), 50);
    EXPECT_EQ(raised, (std::vector<int>{50}));
    // The event is static and the handler captures a local by reference, so it has to be removed
    // before the test returns.
    MyGame::GameManager::TopScoreChanged.Unsubscribe(id);
}

TEST_F(GameManagerTest, ReadsZeroCountersOnAFreshInstallAndStoresTheGameCountAsGiven) {
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(), 0);
    EXPECT_EQ(MyGame::GameManager::TOTAL_GAME_COUNT(), 0);
    MyGame::GameManager::SetTOTAL_GAME_COUNT(9);
    MyGame::GameManager::SetTOTAL_GAME_COUNT(3);
    // The fallback of -1 would show up if the key had never been written. The count may go down
    // from 9 to 3, unlike the best score.
    EXPECT_EQ(store.GetInt("TOTAL_GAME_COUNT", -1), 3);
}

TEST_F(GameManagerTest, AsksForSixtyFramesASecondWhenItRegisters) {
    World world;
    // Starts from another rate, so that 60 can only come from the manager registering.
    Time::SetTargetFrameRate(30);
    Handle<MyGame::GameManager> manager =
        world.CreateObject("GameManager").AddComponent<MyGame::GameManager>();
    ASSERT_EQ(MyGame::GameManager::Instance(), manager);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_TRUE(manager->Object().Persistent());
}
