#include "AppSession.h"

#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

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

// The games a run after a kill may bring up: the game after the last move the killed app
// reported, or, when the kill cut a move short after it had ended, the game after that move.
// A game that ended comes back as a new game.
class Accepted {
public:
    // Which of the accepted games came back; the counts show where the kills fell.
    enum class Match { None, Reported, AfterTheCutShortMove, NewGame };

    // After the state the app reported last, with `cutShort` the move sent after it.
    Accepted(const json& reported, const std::optional<Move>& cutShort) {
        Add(reported, Match::Reported);
        if (cutShort)
            AddAfter(reported, *cutShort);
    }

    Match Holds(const json& resumed) const {
        if (_newGame && NewGameShown(resumed))
            return Match::NewGame;
        const json shown = ShownGame(resumed);
        for (const auto& [game, match] : _games)
            if (game == shown)
                return match;
        // The move emptied the tray: its new shapes were drawn at random.
        const bool refilled = _refilled && shown["board"] == (*_refilled)["board"] &&
                              shown["score"] == (*_refilled)["score"] &&
                              std::none_of(shown["tray"].begin(), shown["tray"].end(),
                                           [](const json& slot) { return slot.is_null(); });
        return refilled ? Match::AfterTheCutShortMove : Match::None;
    }
    std::string Describe() const {
        json games = json::array();
        for (const auto& [game, match] : _games)
            games.push_back(game);
        return "one of " + games.dump() + (_newGame ? " or a new game" : "") +
               (_refilled ? " or " + _refilled->dump() + " with a full new tray" : "");
    }

private:
    void Add(const json& state, Match match) {
        if (state["over"].get<bool>())
            _newGame = true;
        else
            _games.emplace_back(ShownGame(state), match);
    }
    void AddAfter(const json& state, const Move& move) {
        const Move::Outcome outcome = move.Predict(state);
        json after = state;
        after["board"] = outcome.rows;
        after["score"] = state["score"].get<int>() + outcome.Points();
        after["tray"][static_cast<size_t>(move.slot)] = nullptr;
        const json& tray = after["tray"];
        if (std::all_of(tray.begin(), tray.end(),
                        [](const json& slot) { return slot.is_null(); })) {
            _refilled = ShownGame(after);
            // The new shapes may fit nowhere.
            _newGame = true;
            return;
        }
        after["over"] = !Bot::FirstMove(after);
        Add(after, Match::AfterTheCutShortMove);
    }

    std::vector<std::pair<json, Match>> _games;
    bool _newGame = false;
    std::optional<json> _refilled;
};

// Where a kill falls: while the app starts up (before it has shown anything), in the middle of
// a command (a drop, its line clearing, a game over, a state), or while it quits.
enum class Moment { StartUp, Command, Quit };

Moment PickMoment(std::mt19937& random, int kill) {
    // The first run has nothing stored yet to lose at start-up.
    const unsigned pick = kill == 0 ? 2 : random() % 8;
    return pick == 0 ? Moment::StartUp : pick == 1 ? Moment::Quit : Moment::Command;
}

// The headless game killed at random moments over many games on one data folder: each kill
// keeps every best the game reported before it and leaves a file that passes its check, and
// the next run resumes the game the app showed after its last finished move; a game that ended
// never comes back.
TEST(Kills, NoReportedBestOrFinishedMoveIsLostAndTheFileStaysWhole) {
    DataDir data;
    const std::string file = data.Path() + "/blockpuzzle.db";
    const unsigned seed = static_cast<unsigned>(::getpid());
    std::mt19937 random(seed);
    SCOPED_TRACE("random seed " + std::to_string(seed));
    int reported = 0;
    int lostBests = 0, lostGames = 0, damagedFiles = 0;
    std::map<Accepted::Match, int> resumedAs;
    std::map<Moment, int> killedAt;
    std::optional<Accepted> accepted;
    // How long a reported move took last, so the kill falls anywhere in the next one on a fast
    // machine or a loaded one; the start is a guess.
    std::chrono::microseconds moveTime{4000};
    const int kills = KillCount();
    for (int kill = 0; kill < kills; ++kill) {
        const Moment moment = PickMoment(random, kill);
        ++killedAt[moment];
        ProcessSession app(data.Path(), static_cast<int>(random() % 1000));
        if (moment == Moment::StartUp) {
            // The game the next run must bring up stays the one accepted before.
            ::usleep(static_cast<useconds_t>(random() % 40000));
            app.Kill();
        } else {
            json state = OpenGame(app);
            ASSERT_EQ(state.value("scene", ""), "Main") << "after kill " << kill;
            if (state["best"].get<int>() < reported) {
                ++lostBests;
                ADD_FAILURE() << "after kill " << kill << ": best " << state["best"] << " below "
                              << reported;
            }
            if (accepted) {
                const Accepted::Match match = accepted->Holds(state);
                ++resumedAs[match];
                if (match == Accepted::Match::None) {
                    ++lostGames;
                    ADD_FAILURE() << "after kill " << kill << ": resumed "
                                  << ShownGame(state).dump() << ", expected "
                                  << accepted->Describe();
                }
            }
            reported = std::max(reported, state["best"].get<int>());

            // A few finished moves, each reported, then one more command that the kill cuts
            // short at a random moment.
            const int moves = static_cast<int>(random() % 6);
            for (int move = 0; move < moves; ++move) {
                const auto next = Bot::FirstMove(state);
                if (!next)
                    break;
                const auto sent = std::chrono::steady_clock::now();
                state = app.Send(next->PlaceCommand()).state;
                moveTime = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - sent);
                reported = std::max(reported, state["best"].get<int>());
            }
            if (moment == Moment::Quit) {
                accepted.emplace(state, std::nullopt);
                app.Post("quit");
            } else {
                const auto next = Bot::FirstMove(state);
                accepted.emplace(state, next);
                app.Post(next ? next->PlaceCommand() : "frames 120");
                app.Post("state");
            }
            // Up to half again the time a move takes, so some kills miss the command altogether.
            ::usleep(static_cast<useconds_t>(random() % (moveTime.count() * 3 / 2 + 1)));
            app.Kill();
        }

        const StoredFile stored = Inspect(file);
        if (stored.integrity != "ok") {
            ++damagedFiles;
            ADD_FAILURE() << "after kill " << kill << ": integrity " << stored.integrity;
        }
        if (stored.best < reported) {
            ++lostBests;
            ADD_FAILURE() << "after kill " << kill << ": stored best " << stored.best << " below "
                          << reported;
        }
    }
    std::cout << "[kills] " << kills << " kills (" << killedAt[Moment::StartUp] << " at start-up, "
              << killedAt[Moment::Command] << " amid a command, " << killedAt[Moment::Quit]
              << " while quitting): " << lostBests << " lost bests, " << lostGames
              << " games not resumed as shown, " << damagedFiles
              << " integrity failures; the runs after them showed the game before the cut-short "
                 "command "
              << resumedAs[Accepted::Match::Reported] << " times, the game after its move "
              << resumedAs[Accepted::Match::AfterTheCutShortMove] << ", a new game "
              << resumedAs[Accepted::Match::NewGame] << "\n";
}

} // namespace
