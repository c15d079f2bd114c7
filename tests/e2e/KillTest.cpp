#include "AppSession.h"

#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

using nlohmann::json;

namespace {

// Kills of one run: a few here; BP_KILLS=1000 for a long run.
int KillCount() {
    const char* text = std::getenv("BP_KILLS");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : 12;
}

struct StoredFile {
    std::string integrity;
    int best = 0;
};

// What a program that opens the file after the kill finds in it.
StoredFile Inspect(const std::string& path) {
    StoredFile found;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            found.integrity = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        if (sqlite3_prepare_v2(db, "SELECT ival FROM kv WHERE key = 'BEST_SCORE'", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            found.best = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return found;
}

// The headless game killed at random moments over many games on one data folder: each kill
// keeps every best the game reported before it, and leaves a file that passes its check.
TEST(Kills, NoReportedBestIsLostAndTheFileStaysWhole) {
    DataDir data;
    const std::string file = data.Path() + "/blockpuzzle.db";
    const unsigned seed = static_cast<unsigned>(::getpid());
    std::mt19937 random(seed);
    SCOPED_TRACE("random seed " + std::to_string(seed));
    int reported = 0;
    const int kills = KillCount();
    for (int kill = 0; kill < kills; ++kill) {
        ProcessSession app(data.Path(), static_cast<int>(random() % 1000));
        json state = OpenGame(app);
        ASSERT_EQ(state.value("scene", ""), "Main") << "after kill " << kill;
        ASSERT_GE(state["best"].get<int>(), reported) << "after kill " << kill;
        reported = state["best"].get<int>();

        // A few finished moves, each reported, then one more command that the kill cuts short
        // at a random moment: anywhere in a drop, its line clearing, a game over or a state.
        const int moves = static_cast<int>(random() % 6);
        for (int move = 0; move < moves; ++move) {
            const auto next = Bot::FirstFit(state);
            if (!next)
                break;
            state = app.Send("place " + *next).state;
            reported = std::max(reported, state["best"].get<int>());
        }
        const auto next = Bot::FirstFit(state);
        app.Post(next ? "place " + *next : "frames 120");
        app.Post("state");
        ::usleep(static_cast<useconds_t>(random() % 4000));
        app.Kill();

        const StoredFile stored = Inspect(file);
        ASSERT_EQ(stored.integrity, "ok") << "after kill " << kill;
        ASSERT_GE(stored.best, reported) << "after kill " << kill;
    }
}

} // namespace
