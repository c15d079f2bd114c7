#include "AppSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

constexpr int ROWS = 8;
// Bursts of a CI run; BP_SOAK_BURSTS asks for a longer soak.
constexpr int DEFAULT_BURSTS = 300;

int Bursts() {
    const char* asked = std::getenv("BP_SOAK_BURSTS");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : DEFAULT_BURSTS;
}

bool IsFinitePoint(const json& point) {
    return point.is_array() && point.size() == 2 && point[0].is_number() && point[1].is_number() &&
           std::isfinite(point[0].get<double>()) && std::isfinite(point[1].get<double>());
}

// Random input the way a restless player gives it: presses, moves and releases anywhere on
// the screen and beyond, taps on whatever button is up, keys, drops on random cells, and
// plain waiting; the game goes through play, game over, restarts and the more panel.
class Soak {
public:
    Soak(AppSession& app, unsigned seed) : _app(app), _random(seed) {}

    json Burst(const json& state) {
        json last = state;
        const int actions = 1 + Below(8);
        for (int i = 0; i < actions; ++i)
            last = Act(last);
        return last;
    }

private:
    int Below(int n) { return static_cast<int>(_random() % static_cast<unsigned>(n)); }
    double Coordinate(double range) {
        return std::uniform_real_distribution<double>(-range, range)(_random);
    }
    std::string Point() {
        // Mostly on the screen (16 x 9 world units), now and then far beyond it.
        const double range = Below(10) == 0 ? 1e6 : 8;
        return std::to_string(Coordinate(range * 9 / 16)) + " " + std::to_string(Coordinate(range));
    }

    json Act(const json& state) {
        const json& buttons = state["buttons"];
        switch (Below(9)) {
        case 0:
            return Send("press " + Point());
        case 1:
        case 2:
            return Send("move " + Point());
        case 3:
            return Send("release " + Point());
        case 4:
            if (buttons.is_array() && !buttons.empty()) {
                const std::string button =
                    buttons[static_cast<size_t>(Below(static_cast<int>(buttons.size())))];
                // A restart now and then; most games are played out to their end.
                if (button != "MoreRestartButton" || Below(6) == 0)
                    return Send("click " + button);
            }
            return Send("frames 1");
        case 5:
            return Send(std::string("key ") + static_cast<char>('a' + Below(26)));
        case 6:
        case 7:
            // Half the drops where a shape fits, so games fill up and end.
            if (auto fit = Bot::FirstFit(state); fit && Below(2) == 0)
                return Send("place " + *fit);
            return Send("place " + std::to_string(Below(3)) + " " + std::to_string(Below(ROWS)) +
                        " " + std::to_string(Below(ROWS)));
        default:
            return Send("frames " + std::to_string(1 + Below(30)));
        }
    }

    json Send(const std::string& command) {
        const auto reply = _app.Send(command);
        for (const json& line : reply.output)
            EXPECT_FALSE(line.contains("error")) << command << ": " << line.dump();
        return reply.state;
    }

    AppSession& _app;
    std::mt19937 _random;
};

// What must hold after every burst, whatever the scene.
void CheckAnyTime(const json& state, const std::string& where) {
    ASSERT_TRUE(state.is_object()) << where;
    for (const json& line : state["log"]) {
        const std::string text = line.get<std::string>();
        EXPECT_EQ(text.find("destroyed or was never set"), std::string::npos) << where << text;
        EXPECT_EQ(text.find("Overlap Shape"), std::string::npos) << where << text;
    }
    if (state["board"].is_null())
        return;
    ASSERT_EQ(state["board"].size(), static_cast<size_t>(ROWS)) << where;
    for (const json& row : state["board"]) {
        const std::string cells = row.get<std::string>();
        ASSERT_EQ(cells.size(), static_cast<size_t>(ROWS)) << where;
        for (char c : cells)
            EXPECT_TRUE(c == '.' || (c >= '0' && c <= '9')) << where << cells;
    }
    EXPECT_GE(state["score"].get<int>(), 0) << where;
    EXPECT_GE(state["best"].get<int>(), state["score"].get<int>()) << where;
    for (const json& shape : state["tray"]) {
        if (shape.is_null())
            continue;
        EXPECT_FALSE(shape["cells"].empty()) << where;
        EXPECT_TRUE(IsFinitePoint(shape["origin"])) << where << shape.dump();
        EXPECT_TRUE(IsFinitePoint(shape["center"])) << where << shape.dump();
    }
}

// Closes the pause panel, waits for the game to take input and plays first fits to its end.
json PlayOut(AppSession& app, const json& state) {
    const json& buttons = state["buttons"];
    if (std::find(buttons.begin(), buttons.end(), "MoreCloseButton") != buttons.end())
        app.Send("click MoreCloseButton");
    if (OpenGame(app)["ready"] != true)
        return app.State();
    return Bot::PlayUntilOver(app);
}

TEST(Soak, RandomInputAcrossEveryScreenKeepsTheBoardTrayAndDragSound) {
    DataDir data;
    InProcessSession app(data.Path(), 5);
    Soak soak(app, 17);
    json ready = OpenGame(app);
    ASSERT_EQ(ready["ready"], true);
    // Every slot's resting centre, which a shape at rest sits on.
    std::vector<json> slotCenters;
    for (const json& shape : ready["tray"])
        slotCenters.push_back(shape["center"]);
    int gameOvers = 0, restarts = 0, scenes = 0, lastScore = 0;
    json state = ready;
    for (int burst = 0; burst < Bursts(); ++burst) {
        const std::string where = "burst " + std::to_string(burst) + ": ";
        const std::string sceneBefore = state["scene"].get<std::string>();
        // Now and then the game is played out, so the random input also meets game over.
        state = burst % 50 == 49 ? PlayOut(app, state) : soak.Burst(state);
        CheckAnyTime(state, where);
        if (HasFailure())
            return;
        // Let go and let everything land: no drag may be left, every shape is back at rest.
        app.Send("release 0 0");
        state = app.Send("settle").state;
        CheckAnyTime(state, where);
        EXPECT_FALSE(state["dragging"].get<bool>()) << where;
        EXPECT_EQ(state["lifting"], false) << where;
        if (state["state"] == "Playing" && !state["over"].get<bool>() && !state["tray"].is_null()) {
            for (size_t slot = 0; slot < slotCenters.size(); ++slot) {
                const json& shape = state["tray"][slot];
                if (shape.is_null())
                    continue;
                EXPECT_NEAR(shape["center"][0].get<double>(), slotCenters[slot][0].get<double>(),
                            1e-3)
                    << where << "slot " << slot;
                EXPECT_NEAR(shape["center"][1].get<double>(), slotCenters[slot][1].get<double>(),
                            1e-3)
                    << where << "slot " << slot;
            }
        }
        gameOvers += state["state"] == "GameOver" ? 1 : 0;
        const int score = state["score"].is_number() ? state["score"].get<int>() : 0;
        restarts += score < lastScore ? 1 : 0;
        lastScore = score;
        scenes += state["scene"] != sceneBefore ? 1 : 0;
        if (HasFailure())
            return;
    }
    // The soak went through the places it is about: game over, a restart.
    EXPECT_GT(gameOvers, 0);
    EXPECT_GT(restarts, 0);
    std::cout << "soak: " << Bursts() << " bursts, " << gameOvers << " at game over, " << restarts
              << " restarts, " << scenes << " scene changes\n";
}

} // namespace
