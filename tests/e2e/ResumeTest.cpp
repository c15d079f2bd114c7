#include "AppSession.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;

namespace {

constexpr int SEED = 3;

// What a resumed game must bring back.
json Game(const json& state) {
    json tray = json::array();
    for (const auto& slot : state["tray"])
        tray.push_back(slot.is_null() ? json()
                                      : json{{"color", slot["color"]}, {"cells", slot["cells"]}});
    return json{{"board", state["board"]}, {"tray", tray}, {"score", state["score"]}};
}

TEST(Resume, ANewProcessShowsTheBoardTrayAndScoreOfTheLastFinishedMove) {
    DataDir data;
    json before;
    {
        ProcessSession app(data.Path(), SEED);
        json state = OpenGame(app);
        for (int move = 0; move < 4; ++move)
            state = app.Send("place " + Bot::FirstFit(state).value()).state;
        ASSERT_GT(state["score"].get<int>(), 0);
        before = state;
    }
    ProcessSession again(data.Path(), SEED + 1);
    const json resumed = OpenGame(again);
    EXPECT_EQ(Game(resumed), Game(before));
    EXPECT_EQ(resumed["best"], before["best"]);
    EXPECT_EQ(resumed["state"], "Playing");
}

TEST(Resume, AFinishedGameNeverComesBack) {
    DataDir data;
    {
        ProcessSession app(data.Path(), SEED);
        json state = OpenGame(app);
        state = Bot::PlayUntilOver(app);
        ASSERT_TRUE(state["over"].get<bool>());
    }
    {
        ProcessSession app(data.Path(), SEED);
        json state = OpenGame(app);
        EXPECT_EQ(state["score"], 0);
    }
    ProcessSession app(data.Path(), SEED);
    const json state = OpenGame(app);
    EXPECT_EQ(state["score"], 0);
    for (const auto& row : state["board"])
        EXPECT_EQ(row, "........");
}

} // namespace
