#include "AppSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::json;

namespace {

constexpr int MAX_MOVES = 300;
constexpr int SEED = 5;

// The state once `done` holds, failing the test when it never does.
template <class Done> json Reach(AppSession& app, Done done) {
    json state = app.State();
    if (!done(state))
        state = StepUntil(app, done).back();
    EXPECT_TRUE(done(state)) << "gave up waiting: " << state.dump();
    return state;
}

// Presses Tab until the keyboard focus is on `button`, then Return.
json PressWithKeys(AppSession& app, const std::string& button) {
    json state = app.State();
    for (int i = 0; i < 10 && state["focus"] != button; ++i)
        state = app.Send("key Tab").state;
    EXPECT_EQ(state["focus"], button) << state.dump();
    return app.Send("key Return").state;
}

// Through a first run's consent question with the keys alone, until a game takes input.
json OpenGameWithKeys(AppSession& app) {
    json state = Reach(app, [](const json& s) {
        return HasButton(s, "YesButton") || (s["scene"] == "Main" && s["ready"] == true);
    });
    if (HasButton(state, "YesButton"))
        PressWithKeys(app, "YesButton");
    return Reach(app, [](const json& s) { return s["scene"] == "Main" && s["ready"] == true; });
}

// The keys of one move: select the slot, walk the aim onto the cell, drop; then waits until the
// drop has finished.
json MoveWithKeys(AppSession& app, const Move& move) {
    json state = app.Send("key " + std::to_string(move.slot + 1)).state;
    EXPECT_EQ(state["keyboard"]["slot"], move.slot);
    for (int step = 0; step < 20; ++step) {
        const int x = state["keyboard"]["cell"][0].get<int>();
        const int y = state["keyboard"]["cell"][1].get<int>();
        if (x == move.x && y == move.y)
            break;
        const char* key = x < move.x ? "Right" : x > move.x ? "Left" : y < move.y ? "Up" : "Down";
        state = app.Send(std::string("key ") + key).state;
    }
    EXPECT_EQ(state["keyboard"]["cell"], json::array({move.x, move.y}));
    app.Send("key Return");
    return Reach(app, [](const json& s) { return s["ready"] == true || s["over"] == true; });
}

} // namespace

TEST(KeyboardGame, AGamePlayedWithTheKeysAloneScoresExactlyAsTheSameMovesDragged) {
    // The moves and their outcomes, made by dragging.
    std::vector<Move> moves;
    std::vector<json> dragged;
    {
        DataDir data;
        ProcessSession app(data.Path(), SEED);
        json state = OpenGame(app);
        while (!state["over"].get<bool>() && moves.size() < MAX_MOVES) {
            const auto next = Bot::FirstMove(state);
            ASSERT_TRUE(next) << "no shape fits but the game is not over";
            moves.push_back(*next);
            state = app.Send(next->PlaceCommand()).state;
            dragged.push_back(state);
        }
        ASSERT_TRUE(state["over"].get<bool>());
        ASSERT_GT(moves.size(), 5u);
    }

    DataDir data;
    ProcessSession app(data.Path(), SEED);
    json state = OpenGameWithKeys(app);
    EXPECT_TRUE(state["keyboard"].is_null());
    for (size_t i = 0; i < moves.size(); ++i) {
        state = MoveWithKeys(app, moves[i]);
        ASSERT_EQ(state["board"], dragged[i]["board"]) << "move " << i;
        ASSERT_EQ(state["score"], dragged[i]["score"]) << "move " << i;
        ASSERT_EQ(state["tray"], dragged[i]["tray"]) << "move " << i;
    }
    EXPECT_TRUE(state["over"].get<bool>());
    EXPECT_EQ(state["state"], "GameOver");
    EXPECT_EQ(state["store"]["BEST_SCORE"], dragged.back()["score"]);

    // The game-over panel takes the keys (after an ad, whose skip button they press): its
    // button restarts the game.
    state = Reach(app, [](const json& s) {
        return s["panels"]["GameOverPanel"] == "Show" || HasButton(s, "AdSkipButton");
    });
    if (HasButton(state, "AdSkipButton"))
        PressWithKeys(app, "AdSkipButton");
    Reach(app, [](const json& s) {
        return s["panels"]["GameOverPanel"] == "Show" && !HasButton(s, "AdSkipButton");
    });
    state = PressWithKeys(app, "GameOverRestartButton");
    state = Reach(app, [](const json& s) { return s["ready"] == true; });
    EXPECT_EQ(state["score"], 0);
    EXPECT_EQ(state["store"]["TOTAL_GAME_COUNT"], 1);
}

TEST(KeyboardGame, EscapeOpensThePausePanelWhoseSettingsTheKeysSwitchAndEscapeClosesIt) {
    DataDir data;
    ProcessSession app(data.Path(), SEED);
    json state = OpenGameWithKeys(app);
    state = app.Send("key Escape").state;
    EXPECT_NE(state["panels"]["MorePanel"], "Hide");
    state = Reach(app, [](const json& s) { return s["panels"]["MorePanel"] == "Show"; });
    EXPECT_TRUE(state["focus"].is_null());
    state = PressWithKeys(app, "MoreSymbolsSwitch");
    EXPECT_EQ(state["store"]["COLOR_SYMBOLS"], 1);
    EXPECT_EQ(state["motion"], 1);
    state = PressWithKeys(app, "MoreMotionSwitch");
    EXPECT_EQ(state["store"]["REDUCE_MOTION"], 1);
    EXPECT_LT(state["motion"].get<double>(), 1);
    state = app.Send("key Escape").state;
    state = Reach(app, [](const json& s) { return s["ready"] == true; });
    EXPECT_EQ(state["panels"]["MorePanel"], "Hide");
    EXPECT_TRUE(state["focus"].is_null());
    // Back in play the keys move shapes again.
    state = app.Send("key 1").state;
    EXPECT_EQ(state["keyboard"]["slot"], 0);
    EXPECT_TRUE(state["dragging"].get<bool>());
}
