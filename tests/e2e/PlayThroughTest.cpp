#include "AppSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

constexpr int ROWS = 8;

struct Move {
    int slot = 0;
    int x = 0;
    int y = 0;
};

char At(const json& board, int x, int y) {
    return board[static_cast<size_t>(ROWS - 1 - y)].get<std::string>()[static_cast<size_t>(x)];
}

bool Fits(const json& board, const json& shape, int x, int y) {
    for (const auto& cell : shape["cells"]) {
        const int cx = x + cell[0].get<int>(), cy = y + cell[1].get<int>();
        if (cx < 0 || cy < 0 || cx >= ROWS || cy >= ROWS || At(board, cx, cy) != '.')
            return false;
    }
    return true;
}

// The first origin, column by column, where the slot's shape fits.
std::optional<Move> FitFor(const json& state, int slot) {
    const json& shape = state["tray"][static_cast<size_t>(slot)];
    if (shape.is_null())
        return std::nullopt;
    for (int x = 0; x < ROWS; ++x)
        for (int y = 0; y < ROWS; ++y)
            if (Fits(state["board"], shape, x, y))
                return Move{slot, x, y};
    return std::nullopt;
}

std::optional<Move> FirstFit(const json& state) {
    for (int slot = 0; slot < static_cast<int>(state["tray"].size()); ++slot)
        if (auto move = FitFor(state, slot))
            return move;
    return std::nullopt;
}

// What the board shows after the move: the shape's cells in its colour, then every full
// column and row emptied.
struct Outcome {
    std::vector<std::string> rows;
    int pieces = 0;
    int lines = 0;
};

Outcome Predict(const json& state, Move move) {
    Outcome out;
    for (const auto& row : state["board"])
        out.rows.push_back(row.get<std::string>());
    const json& shape = state["tray"][static_cast<size_t>(move.slot)];
    const char color = static_cast<char>('0' + shape["color"].get<int>());
    auto cell = [&](int x, int y) -> char& {
        return out.rows[static_cast<size_t>(ROWS - 1 - y)][static_cast<size_t>(x)];
    };
    for (const auto& c : shape["cells"]) {
        cell(move.x + c[0].get<int>(), move.y + c[1].get<int>()) = color;
        ++out.pieces;
    }
    std::vector<int> fullColumns, fullRows;
    for (int i = 0; i < ROWS; ++i) {
        bool column = true, row = true;
        for (int j = 0; j < ROWS; ++j) {
            column = column && cell(i, j) != '.';
            row = row && cell(j, i) != '.';
        }
        if (column)
            fullColumns.push_back(i);
        if (row)
            fullRows.push_back(i);
    }
    for (int x : fullColumns)
        for (int y = 0; y < ROWS; ++y)
            cell(x, y) = '.';
    for (int y : fullRows)
        for (int x = 0; x < ROWS; ++x)
            cell(x, y) = '.';
    out.lines = static_cast<int>(fullColumns.size() + fullRows.size());
    return out;
}

std::string PlaceCommand(Move move) {
    return "place " + std::to_string(move.slot) + " " + std::to_string(move.x) + " " +
           std::to_string(move.y);
}

// A picked-up shape that has finished rising above the finger.
bool Lifted(const json& state) {
    return state["dragging"].get<bool>() && !state["lifting"].get<bool>();
}

std::string PointCommand(const char* verb, float x, float y) {
    return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y);
}

// With the pointer held down at (pointerX, pointerY) on the shape of the move's slot: waits
// until the shape is picked up and lifted, then moves the pointer by the gap between the
// shape's origin and the move's cell and lets go. False when the shape was never lifted.
bool DropOnceLifted(AppSession& app, float pointerX, float pointerY, Move move) {
    const json lifted = StepUntil(app, Lifted).back();
    EXPECT_TRUE(Lifted(lifted)) << lifted.dump();
    if (!Lifted(lifted))
        return false;
    const auto& geometry = lifted["geometry"];
    const auto& origin = lifted["tray"][static_cast<size_t>(move.slot)]["origin"];
    const float pitch = geometry["pitch"].get<float>();
    const float cellX = geometry["origin"][0].get<float>() + pitch * static_cast<float>(move.x);
    const float cellY = geometry["origin"][1].get<float>() + pitch * static_cast<float>(move.y);
    const float dropX = pointerX + cellX - origin[0].get<float>();
    const float dropY = pointerY + cellY - origin[1].get<float>();
    app.Send(PointCommand("move", dropX, dropY));
    app.Send(PointCommand("release", dropX, dropY));
    return true;
}

// Plays first-fit moves until the game is over, checking every move against the model.
json PlayToGameOver(AppSession& app, int& moves) {
    json state = OpenGame(app);
    moves = 0;
    if (state["ready"] != true) {
        ADD_FAILURE() << "no game came up: " << state.dump();
        return state;
    }
    while (!state["over"].get<bool>() && moves < 500) {
        const std::optional<Move> move = FirstFit(state);
        if (!move) {
            ADD_FAILURE() << "no shape fits but the game is not over";
            break;
        }
        const Outcome expected = Predict(state, *move);
        const int score = state["score"].get<int>();
        const auto reply = app.Send(PlaceCommand(*move));
        EXPECT_EQ(reply.output, (std::vector<json>{json{{"placed", true}}})) << PlaceCommand(*move);
        state = reply.state;
        EXPECT_EQ(state["board"], json(expected.rows))
            << "move " << moves << ": " << PlaceCommand(*move);
        EXPECT_EQ(state["score"].get<int>(), score + expected.pieces + 8 * expected.lines)
            << "move " << moves;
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
        EXPECT_GT(moves, 5);
        EXPECT_EQ(last["state"], "GameOver");
        EXPECT_TRUE(last["over"].get<bool>());
        EXPECT_FALSE(FirstFit(last));
        EXPECT_EQ(last["best"], last["score"]);
        EXPECT_EQ(last["store"]["BEST_SCORE"], last["score"]);
        EXPECT_EQ(last["store"]["TOTAL_GAME_COUNT"], 1);
        for (const auto& line : last["log"])
            EXPECT_NE(line, "Overlap Shape");
        EXPECT_EQ(app.Send("place 0 0 0").output, (std::vector<json>{json{{"placed", false}}}));
    }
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
    state = app.Send(PlaceCommand(*first)).state;
    const int other = first->slot == 0 ? 1 : 0;
    // The shape's first cell is its origin, so an origin on a taken cell never fits; nor
    // does one off the board.
    for (const Move move :
         {Move{other, first->x, first->y}, Move{other, 20, 20}, Move{other, -3, 0}}) {
        SCOPED_TRACE(PlaceCommand(move));
        const auto reply = app.Send(PlaceCommand(move));
        EXPECT_EQ(reply.output, (std::vector<json>{json{{"placed", false}}}));
        EXPECT_EQ(reply.state["board"], state["board"]);
        EXPECT_EQ(reply.state["score"], state["score"]);
        ASSERT_EQ(reply.state["tray"].size(), state["tray"].size());
        for (size_t slot = 0; slot < state["tray"].size(); ++slot) {
            const json& now = reply.state["tray"][slot];
            const json& before = state["tray"][slot];
            ASSERT_EQ(now.is_null(), before.is_null());
            if (before.is_null())
                continue;
            EXPECT_EQ(now["cells"], before["cells"]);
            EXPECT_EQ(now["color"], before["color"]);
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
    const auto first = FitFor(state, 0);
    ASSERT_TRUE(first);
    const Outcome afterFirst = Predict(state, *first);

    const float grabX = state["tray"][0]["center"][0].get<float>();
    const float grabY = state["tray"][0]["center"][1].get<float>();
    app.Send(PointCommand("press", grabX, grabY));
    ASSERT_TRUE(DropOnceLifted(app, grabX, grabY, *first));

    const float nextX = state["tray"][1]["center"][0].get<float>();
    const float nextY = state["tray"][1]["center"][1].get<float>();
    EXPECT_FALSE(app.Send(PointCommand("press", nextX, nextY)).state["dragging"].get<bool>());
    const json picked =
        StepUntil(app, [](const json& s) { return s["dragging"].get<bool>(); }).back();
    ASSERT_TRUE(picked["dragging"].get<bool>()) << picked.dump();
    EXPECT_EQ(picked["board"], json(afterFirst.rows));

    const auto second = FitFor(picked, 1);
    ASSERT_TRUE(second);
    const Outcome afterSecond = Predict(picked, *second);
    ASSERT_TRUE(DropOnceLifted(app, nextX, nextY, *second));
    const json done = app.Send("settle").state;
    EXPECT_EQ(done["board"], json(afterSecond.rows));
    EXPECT_EQ(done["score"].get<int>(), afterFirst.pieces + 8 * afterFirst.lines +
                                            afterSecond.pieces + 8 * afterSecond.lines);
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
    ASSERT_EQ(fading["panels"].value("LoadingPanel", ""), "HideAnimation") << fading.dump();
    const json pressed = app.Send(PointCommand("press", fading["tray"][0]["center"][0].get<float>(),
                                               fading["tray"][0]["center"][1].get<float>()))
                             .state;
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
        for (int i = 0; i < 12; ++i)
            out << "place " << i % 3 << " " << (i * 3) % 8 << " " << (i * 5) % 8 << "\nstate\n";
        out << "press 0 -5\nmove 1 0\nrelease 1 0\nsettle\nstate\n";
    }
    auto run = [&script] {
        DataDir data;
        {
            ProcessSession firstRun(data.Path(), 21);
            EXPECT_EQ(OpenGame(firstRun)["ready"], true);
        }
        const std::string command = std::string(BP_BINARY) + " --headless --seed 21 --data-dir " +
                                    data.Path() + " --script " + script;
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return output;
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, got);
        EXPECT_EQ(::pclose(pipe), 0);
        // The data folder is named in the log and differs between the two runs.
        for (size_t at; (at = output.find(data.Path())) != std::string::npos;)
            output.replace(at, data.Path().size(), "DATA");
        return output;
    };
    const std::string first = run();
    EXPECT_NE(first.substr(0, first.find('\n')).find("\"ready\":true"), std::string::npos)
        << "the scripted moves start on a game that takes input";
    EXPECT_NE(first.find("\"placed\":true"), std::string::npos);
    EXPECT_EQ(run(), first);
}
