/*
 * Checks how the level turns events of the board and the controller into score, best score and
 * game count, and when these reach the store. Some tests raise Scored or GameOver by hand, others
 * play a real drop, and they then read the level and the stored keys. The fixture collects the
 * values of TopScoreChanged from before the scene is built, and a recording storage shows which
 * frame a commit belongs to.
 */
#include "PlayFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Storage that records the keys of each batch it is given.
class KeyRecorder : public KeyValuePersistence {
public:
    explicit KeyRecorder(std::vector<std::string>& batches) : _batches(batches) {}

    std::string Read(const std::vector<std::string>&, Loaded&) override { return {}; }
    // Turns a batch into one string with a semicolon after each key, so that a longer key
    // beginning with BEST_SCORE is not taken for it.
    std::string Commit(const Batch& batch) override {
        std::string keys;
        for (const Change& change : batch.changes)
            keys += change.key + ";";
        _batches.push_back(keys);
        return {};
    }
    const std::string& Name() const override { return _name; }

private:
    std::vector<std::string>& _batches;
    std::string _name = "recorder:";
};

} // namespace

class LevelManagerTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The event is static, while the handler writes to a member of this fixture object, which
        // lives for one test. TearDown therefore has to take the handler off again.
        _topId = MyGame::GameManager::TopScoreChanged.Subscribe(
            [this](int value) { topScores.push_back(value); });
    }
    void TearDown() override {
        MyGame::GameManager::TopScoreChanged.Unsubscribe(_topId);
        PlayFixture::TearDown();
    }

    std::vector<int> topScores;

private:
    Event<int>::SubscriptionId _topId = 0;
};

TEST_F(LevelManagerTest, StartsTheGameWhenCreated) {
    int started = 0;
    const auto id = Game::LevelManager::GameStarted.Subscribe([&] { ++started; });
    Build(Singles());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Game::LevelManager::Instance(), level);
    EXPECT_EQ(level->CurrentState(), Game::LevelManager::State::Playing);
    EXPECT_EQ(level->Score(), 0);
    EXPECT_EQ(level->GetBoard(), board);
    EXPECT_TRUE(controller->Active());
    Game::LevelManager::GameStarted.Unsubscribe(id);
}

TEST_F(LevelManagerTest, StoresTheBestScoreTheMomentAFreshInstallScores) {
    Build(Singles());
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(), 0);
    board->Scored.Raise(4);
    EXPECT_EQ(level->Score(), 4);
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(store.GetInt("BEST_SCORE", -1), 4);
    EXPECT_EQ(topScores, (std::vector<int>{4}));
}

TEST_F(LevelManagerTest, RaisesTheBestScoreOnlyOnceTheRunningScoreBeatsIt) {
    store.SetInt("BEST_SCORE", 100);
    Build(Singles());
    // 60 + 40 only ties the stored 100, and a tie raises nothing. From there each gain counts at
    // once: 103, then 119.
    board->Scored.Raise(60);
    board->Scored.Raise(40);
    EXPECT_EQ(level->Score(), 100);
    EXPECT_EQ(store.GetInt("BEST_SCORE", -1), 100);
    EXPECT_TRUE(topScores.empty());

    board->Scored.Raise(3);
    EXPECT_EQ(store.GetInt("BEST_SCORE", -1), 103);
    board->Scored.Raise(16);
    EXPECT_EQ(store.GetInt("BEST_SCORE", -1), 119);
    EXPECT_EQ(topScores, (std::vector<int>{103, 119}));
}

TEST_F(LevelManagerTest, TurnsTheControllersGameOverIntoItsOwnAndCountsTheGame) {
    store.SetInt("TOTAL_GAME_COUNT", 6);
    Build(Singles());
    int overs = 0;
    int countSeen = 0;
    const auto id = Game::LevelManager::GameOver.Subscribe([&] {
        ++overs;
        // Read inside the handler to show that the count is already 7 when listeners hear of the
        // game's end.
        countSeen = MyGame::GameManager::TOTAL_GAME_COUNT();
    });
    controller->GameOver.Raise();
    EXPECT_EQ(level->CurrentState(), Game::LevelManager::State::GameOver);
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(countSeen, 7);
    EXPECT_EQ(store.GetInt("TOTAL_GAME_COUNT", -1), 7);
    EXPECT_TRUE(store.SyncRequested());
    Game::LevelManager::GameOver.Unsubscribe(id);
}

TEST_F(LevelManagerTest, HoldsTheGameCountAtTheIntMaximum) {
    store.SetInt("TOTAL_GAME_COUNT", 2147483647);
    Build(Singles());
    // One more game would overflow the int, which is undefined in C++, so the count stays where it
    // is.
    controller->GameOver.Raise();
    EXPECT_EQ(store.GetInt("TOTAL_GAME_COUNT", -1), 2147483647);
}

TEST_F(LevelManagerTest, ScoresAPlayedDropAsPiecesThenLinesTimesRows) {
    Build(Singles());
    // Column 5 and row 2 are filled but for their crossing, 14 pieces in all. The drop there
    // scores 1 for its piece, then 2 * 8 = 16 for both lines in a single event.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (x == 5 || y == 2)
                if (!(x == 5 && y == 2))
                    FillCell(Coord{x, y});
    std::vector<int> scored;
    board->Scored.Subscribe([&](int value) { scored.push_back(value); });
    DropAt(0, Coord{5, 2});
    Settle();
    EXPECT_EQ(scored, (std::vector<int>{1, 16}));
    EXPECT_EQ(level->Score(), 17);
}

TEST(LevelManagerScene, FailsToStartWithAClearErrorWithoutADragController) {
    // A message left by an earlier test would satisfy the check below, so the log is emptied
    // first.
    Log::Clear();
    World world;
    world.CreateObject("LevelManager").AddComponent<Game::LevelManager>(nullptr, nullptr);
    EXPECT_TRUE(Log::Contains("LevelManager needs the scene's GamePlayManager"));
}

// A best score the panel shows is in the storage once the frame that raised it has ended, so a
// process killed later in the move keeps it: the drop's and its line's raises are committed in
// their own frames, not held back to the end of the move.
TEST_F(LevelManagerTest, CommitsEachRaisedBestAtTheEndOfTheFrameThatRaisedIt) {
    std::vector<std::string> batches;
    KeyValueStore recorded(std::make_unique<KeyRecorder>(batches), {"BEST_SCORE"});
    KeyValueStore::SetCurrent(&recorded);
    // Commits run at the end of each frame through this step, so a growing list of batches tells
    // which frame wrote.
    world.SetFrameEndStep([&recorded] { recorded.Commit(); });
    Build(Singles());
    for (int y = 0; y < 8; ++y)
        if (y != 2)
            FillCell(Coord{5, y});
    Step();
    // Batches from building and filling are thrown away, so those that remain belong to the drop.
    batches.clear();

    const auto committedBest = [&batches] {
        return !batches.empty() && batches.back().find("BEST_SCORE;") != std::string::npos;
    };
    DropAt(0, Coord{5, 2});
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(), 1);
    EXPECT_TRUE(committedBest()) << "the drop's best was not committed in its frame";
    for (int frame = 0; controller->Placing() && frame < 600; ++frame) {
        // The best score and the number of batches are noted before the frame, so a raise has to
        // bring a new batch within that same frame. The drop gives 1 and the cleared column 8
        // more, hence 1 and then 9.
        const int before = MyGame::GameManager::BEST_SCORE();
        const size_t committed = batches.size();
        Step();
        if (MyGame::GameManager::BEST_SCORE() != before) {
            EXPECT_TRUE(batches.size() > committed && committedBest())
                << "the best raised in frame " << frame << " was not committed in it";
        }
    }
    EXPECT_FALSE(controller->Placing());
    EXPECT_EQ(topScores, (std::vector<int>{1, 9}));
}
