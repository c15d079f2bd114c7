/*
 * Pins the text form of a saved game by encoding one sample position, decoding it again, comparing
 * it with a literal string and damaging it in one place at a time. The tests share Sample(), so a
 * change there must be carried into the literal layout and into the fragments that the refusal
 * test replaces. Decode signals failure by an empty result and leaves the reason in the error
 * string.
 */
#include "game/control/SavedGame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

SavedGame Sample() {
    SavedGame game;
    game.size = 8;
    game.cells.assign(64, -1);
    // Cells are stored row by row with -1 for empty: index 3 is the fourth cell of the first row,
    // index 63 the last cell of the last row. Colour 0 is used on purpose, as it must not read as
    // empty.
    game.cells[3] = 2;
    game.cells[63] = 0;
    game.tray = {SavedGame::TrayShape{1, {{0, 0}, {1, 0}, {-1, 2}}}, std::nullopt,
                 SavedGame::TrayShape{4, {{0, 0}}}};
    game.score = 57;
    return game;
}

TEST(SavedGame, ReadsBackWhatItWrote) {
    const SavedGame game = Sample();
    std::string error;
    const auto read = SavedGame::Decode(game.Encode(), 8, 3, 5, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->cells, game.cells);
    EXPECT_EQ(read->score, 57);
    ASSERT_EQ(read->tray.size(), 3u);
    EXPECT_FALSE(read->tray[1]);
    EXPECT_EQ(read->tray[0]->color, 1);
    EXPECT_EQ(read->tray[0]->cells, (std::vector<Coord>{{0, 0}, {1, 0}, {-1, 2}}));
}

// Saves written by earlier builds and by this one are the same text: keys sorted, no spaces.
TEST(SavedGame, WritesTheStoredLayoutByteForByte) {
    const std::string row = "[-1,-1,-1,-1,-1,-1,-1,-1],";
    EXPECT_EQ(Sample().Encode(), "{\"board\":[[-1,-1,-1,2,-1,-1,-1,-1]," + row + row + row + row +
                                     row + row +
                                     "[-1,-1,-1,-1,-1,-1,-1,0]],\"score\":57,"
                                     "\"tray\":[{\"cells\":[[0,0],[1,0],[-1,2]],\"color\":1},"
                                     "null,{\"cells\":[[0,0]],\"color\":4}],\"version\":1}");
}

TEST(SavedGame, RefusesWhatItCannotReadWithTheReason) {
    const std::string good = Sample().Encode();
    // The fragment must occur in the good text. If the layout changes and it does not, find gives
    // npos and replace throws, so a case cannot quietly test undamaged text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "not JSON"},
        {"{\"score\":1}", "no format version"},
        {replaced("\"version\":1", "\"version\":2"), "newer than this build reads (1)"},
        {replaced("\"score\":57", "\"score\":-1"), "no score"},
        {replaced("[-1,-1,-1,2,", "[-1,-1,-1,9,"), "neither empty nor a colour"},
        {replaced("{\"cells\":[[0,0]],\"color\":4}", "{\"cells\":[[0,9]],\"color\":4}"),
         "out of the board's reach"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SavedGame::Decode(c.text, 8, 3, 5, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The same valid text is refused when the caller expects four tray slots or a board of 10, so
    // a save fits just the layout it was made for.
    std::string error;
    EXPECT_FALSE(SavedGame::Decode(good, 8, 4, 5, error));
    EXPECT_FALSE(SavedGame::Decode(good, 10, 3, 5, error));
}

} // namespace
