/*
 * Plays whole games against a separate game process and compares each reply with what Move
 * predicts from the state before it. The helpers search a JSON state for a place where a shape
 * fits, and PlayToGameOver repeats that search, the prediction and the command until the game
 * ends. The tests add refused drops, presses made during a placement or a fade, and a scripted run
 * repeated for equal output. Each test has its own data folder, and sessions that share one run
 * one after another.
 */
#include "AppSession.h"
#include "Move.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

constexpr int ROWS = 8;

char At(const json& board, int x, int y) {
    // Row strings run from the top down, so y = 0 reads the last string, index 7. The caller must
    // have checked the range.
    return board[static_cast<size_t>(ROWS - 1 - y)].get<std::string>()[static_cast<size_t>(x)];
}

bool Fits(const json& board, const json& shape, int x, int y) {
    for (const auto& cell : shape["cells"]) {
        const int cx = x + cell[0].get<int>(), cy = y + cell[1].get<int>();
        // The range tests come first so that At is never asked for a cell off the board: an origin
        // at x = 7 with a cell offset of 1 gives 8 and stops here.
        if (cx < 0 || cy < 0 || cx >= ROWS || cy >= ROWS || At(board, cx, cy) != '.')
            return false;
    }
    return true;
}

// The first origin, column by column, where the slot's shape fits.
std::optional<Move> FitFor(const json& state, int slot) {
    const json& shape = state["tray"][static_cast<size_t>(slot)];
    // An empty slot is null in the tray and has no cells to try.
    if (shape.is_null())
        return std::nullopt;
    for (int x = 0; x < ROWS; ++x)
        for (int y = 0; y < ROWS; ++y)
            if (Fits(state["board"], shape, x, y))
                return Move{slot, x, y};
    return std::nullopt;
}

// Slots are tried in order, so a later slot is used only when no earlier shape fits. No result
// means that no shape left in the tray can be placed.
std::optional<Move> FirstFit(const json& state) {
    for (int slot = 0; slot < static_cast<int>(state["tray"].size()); ++slot)
        if (auto move = FitFor(state, slot))
            return move;
    return std::nullopt;
}

// Plays first-fit moves until the game is over, checking every move against the model.
json PlayToGameOver(AppSession& app, int& moves) {
    json state = OpenGame(app);
    moves = 0;
    if (state["ready"] != true) {
        ADD_FAILURE() << "no game came up: " << state.dump();
        return state;
    }
    // The cap of 500 keeps a game that never ends from hanging the test; the caller's check for
    // game over then fails.
    while (!state["over"].get<bool>() && moves < 500) {
        const std::optional<Move> move = FirstFit(state);
        if (!move) {
            ADD_FAILURE() << "no shape fits but the game is not over";
            // Without a move there is nothing to send, and the state would stay the same on every
            // further pass.
            break;
        }
        // The prediction and the old score must be taken here, because state is replaced by the
        // reply below.
        const Move::Outcome expected = move->Predict(state);
        const int score = state["score"].get<int>();
        const auto reply = app.Send(move->PlaceCommand());
        EXPECT_EQ(reply.output, (std::vector<json>{json{{"placed", true}}}))
            << move->PlaceCommand();
        state = reply.state;
        // Comparing whole boards catches a line left standing as well as a cell cleared by
        // mistake.
        EXPECT_EQ(state["board"], json(expected.rows))
            << "move " << moves << ": " << move->PlaceCommand();
        EXPECT_EQ(state["score"].get<int>(), score + expected.Points()) << "move " << moves;
        EXPECT_FALSE(state["dragging"].get<bool>());
        ++moves;
    }
    return state;
}

} // namespace

TEST(PlayThrough, PlaysASeededGameToGameOverScoringPiecesPlusEightPerLineAndKeepsTheBest) {
    DataDir data;
    int moves = 0;
    json last;
    {
        ProcessSession app(data.Path(), 5);
        last = PlayToGameOver(app, moves);
        // A game that ended after a handful of moves would leave the scoring checks in the loop
        // almost unused.
        EXPECT_GT(moves, 5);
        EXPECT_EQ(last["state"], "GameOver");
        EXPECT_TRUE(last["over"].get<bool>());
        // Game over has to be true by the rules too: the search finds no place for any shape left.
        EXPECT_FALSE(FirstFit(last));
        EXPECT_EQ(last["best"], last["score"]);
        EXPECT_EQ(last["store"]["BEST_SCORE"], last["score"]);
        EXPECT_EQ(last["store"]["TOTAL_GAME_COUNT"], 1);
        for (const auto& line : last["log"])
            EXPECT_NE(line, "Overlap Shape");
        EXPECT_EQ(app.Send("place 0 0 0").output, (std::vector<json>{json{{"placed", false}}}));
    }
    // The first session has gone out of scope, so what this run shows as best score and game count
    // comes from the data folder. The count stays at 1 because opening a new game does not finish
    // one.
    ProcessSession again(data.Path(), 6);
    const json fresh = OpenGame(again);
    ASSERT_EQ(fresh["ready"], true) << fresh.dump();
    EXPECT_EQ(fresh["score"], 0);
    EXPECT_EQ(fresh["best"], last["score"]);
    EXPECT_EQ(fresh["store"]["TOTAL_GAME_COUNT"], 1);
}

TEST(PlayThrough, ADropWhereTheShapeDoesNotFitFliesBackAndChangesNothing) {
    DataDir data;
    ProcessSession app(data.Path(), 9);
    json state = OpenGame(app);
    ASSERT_EQ(state["ready"], true) << state.dump();
    const auto first = FirstFit(state);
    ASSERT_TRUE(first);
    state = app.Send(first->PlaceCommand()).state;
    // Picks a slot other than the one just played, so that the drops below are made with a shape
    // still in the tray.
    const int other = first->slot == 0 ? 1 : 0;
    // The shape's first cell is its origin, so an origin on a taken cell never fits; nor
    // does one off the board.
    for (const Move move :
         {Move{other, first->x, first->y}, Move{other, 20, 20}, Move{other, -3, 0}}) {
        SCOPED_TRACE(move.PlaceCommand());
        const auto reply = app.Send(move.PlaceCommand());
        EXPECT_EQ(reply.output, (std::vector<json>{json{{"placed", false}}}));
        EXPECT_EQ(reply.state["board"], state["board"]);
        EXPECT_EQ(reply.state["score"], state["score"]);
        // The loop indexes both trays with the same slot numbers, so a difference in size has to
        // stop the test first.
        ASSERT_EQ(reply.state["tray"].size(), state["tray"].size());
        for (size_t slot = 0; slot < state["tray"].size(); ++slot) {
            const json& now = reply.state["tray"][slot];
            const json& before = state["tray"][slot];
            ASSERT_EQ(now.is_null(), before.is_null());
            if (before.is_null())
                continue;
            EXPECT_EQ(now["cells"], before["cells"]);
            EXPECT_EQ(now["color"], before["color"]);
            // The origin is a float position reached by a flight back, so it is compared within
            // 0.002 and not exactly.
            EXPECT_NEAR(now["origin"][0].get<double>(), before["origin"][0].get<double>(), 2e-3);
            EXPECT_NEAR(now["origin"][1].get<double>(), before["origin"][1].get<double>(), 2e-3);
        }
        EXPECT_FALSE(reply.state["dragging"].get<bool>());
        EXPECT_EQ(reply.state["log"], json::array());
    }
}

TEST(PlayThrough, APressDuringAPlacementPicksUpWhenItEndsAndDropsNormally) {
    DataDir data;
    ProcessSession app(data.Path(), 13);
    json state = OpenGame(app);
    ASSERT_EQ(state["ready"], true) << state.dump();
    // Slot 0 is fixed here, where FirstFit could choose another, because the press below goes to
    // the centre of slot 0.
    const auto first = FitFor(state, 0);
    ASSERT_TRUE(first);
    const Move::Outcome afterFirst = first->Predict(state);

    const float grabX = state["tray"][0]["center"][0].get<float>();
    const float grabY = state["tray"][0]["center"][1].get<float>();
    app.Send(PointCommand("press", grabX, grabY));
    // This returns as soon as the release is sent, with the placement still running, which is the
    // moment the next press needs.
    ASSERT_TRUE(first->DropOnceLifted(app, grabX, grabY));

    const float nextX = state["tray"][1]["center"][0].get<float>();
    const float nextY = state["tray"][1]["center"][1].get<float>();
    // The press is accepted but picks nothing up yet. The pointer stays down, and the wait below
    // sees the drag begin without another press.
    EXPECT_FALSE(app.Send(PointCommand("press", nextX, nextY)).state["dragging"].get<bool>());
    const json picked =
        StepUntil(app, [](const json& s) { return s["dragging"].get<bool>(); }).back();
    ASSERT_TRUE(picked["dragging"].get<bool>()) << picked.dump();
    // By the time the second shape is picked up, the first move is complete, cleared lines
    // included.
    EXPECT_EQ(picked["board"], json(afterFirst.rows));

    // The search uses the board after the first move; the opening state would still show the cells
    // it took as free.
    const auto second = FitFor(picked, 1);
    ASSERT_TRUE(second);
    const Move::Outcome afterSecond = second->Predict(picked);
    // The pointer has not moved since the second press, so that point is the base for the drop.
    ASSERT_TRUE(second->DropOnceLifted(app, nextX, nextY));
    const json done = app.Send("settle").state;
    EXPECT_EQ(done["board"], json(afterSecond.rows));
    // The game began at 0, so the total is the sum of both moves.
    EXPECT_EQ(done["score"].get<int>(), afterFirst.Points() + afterSecond.Points());
    EXPECT_FALSE(done["dragging"].get<bool>());
    for (const auto& line : done["log"])
        EXPECT_NE(line, "Overlap Shape");
}

// The loading screen covers the new scene while it appears and lets presses through as soon as
// it starts to fade: a player reaching for a shape during the fade picks it up.
TEST(PlayThrough, APressDuringTheLoadingScreensFadePicksTheShapeUp) {
    DataDir data;
    ProcessSession app(data.Path(), 17);
    const json fading = OpenGame(app);
    ASSERT_EQ(fading["ready"], true) << fading.dump();
    // If the fade were already over, the press below would prove nothing about it, so the test
    // stops here.
    ASSERT_EQ(fading["panels"].value("LoadingPanel", ""), "HideAnimation") << fading.dump();
    const json pressed = app.Send(PointCommand("press", fading["tray"][0]["center"][0].get<float>(),
                                               fading["tray"][0]["center"][1].get<float>()))
                             .state;
    // The panel is still fading after the press, which shows that the press fell within the fade.
    EXPECT_EQ(pressed["panels"].value("LoadingPanel", ""), "HideAnimation");
    EXPECT_TRUE(pressed["dragging"].get<bool>()) << pressed.dump();
}

TEST(PlayThrough, ASeededScriptGivesTheSameStateEveryTime) {
    const TempFolder folder("bp-script");
    const std::string script = (folder / "script.txt").string();
    {
        std::ofstream out(script);
        // The first frame starts the app's flow; settle then lets the game scene come up behind
        // the loading screen (the consent question was answered before the scripted run).
        out << "frames 1\nsettle\nstate\n";
        // The moves are fixed by arithmetic and not fitted to the board: i = 4 gives "place 1 4
        // 4". Refused ones do no harm, since the runs only have to match and one placement is
        // enough.
        for (int i = 0; i < 12; ++i)
            out << "place " << i % 3 << " " << (i * 3) % 8 << " " << (i * 5) % 8 << "\nstate\n";
        out << "press 0 -5\nmove 1 0\nrelease 1 0\nsettle\nstate\n";
    }
    auto run = [&script] {
        DataDir data;
        {
            // This session opens the game once to get the consent question out of the way, and
            // closes before the scripted process uses the same folder.
            ProcessSession firstRun(data.Path(), 21);
            EXPECT_EQ(OpenGame(firstRun)["ready"], true);
        }
        const std::string command = std::string(BP_BINARY) + " --headless --seed 21 --data-dir " +
                                    data.Path() + " --script " + script;
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        // The empty text returned here fails the check for "ready" in the first line.
        if (!pipe)
            return output;
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, got);
        // An exit status other than 0 fails the test even when the output looks complete.
        EXPECT_EQ(::pclose(pipe), 0);
        // The data folder is named in the log and differs between the two runs.
        for (size_t at; (at = output.find(data.Path())) != std::string::npos;)
            output.replace(at, data.Path().size(), "DATA");
        return output;
    };
    const std::string first = run();
    // The first line of output is the state printed after the opening settle, before any move.
    EXPECT_NE(first.substr(0, first.find('\n')).find("\"ready\":true"), std::string::npos)
        << "the scripted moves start on a game that takes input";
    EXPECT_NE(first.find("\"placed\":true"), std::string::npos);
    // The second run starts from a new data folder, so equal text cannot come from anything the
    // first run saved.
    EXPECT_EQ(run(), first);
}
