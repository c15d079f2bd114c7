/*
 * Checks what a game leaves behind for the next process on the same data folder. Most tests play
 * in one session, let it end by closing its scope, and then open another session on the folder to
 * compare the games shown. Others write a save directly through SavedGame and KeyValueStore to
 * start from boards that would be hard to reach by play. The restart tests also watch the stored
 * text while the old game is still on the screen.
 */
#include "AppSession.h"
#include "engine/store/KeyValueStore.h"
#include "game/control/SavedGame.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;

namespace {

// NextRun uses SEED + 1, so a matching tray points to the save and not to the same seed dealing
// the same shapes again.
constexpr int SEED = 3;

// What the next run on the same data folder brings up.
json NextRun(const DataDir& data) {
    ProcessSession again(data.Path(), SEED + 1);
    return OpenGame(again);
}

// A missing entry and an emptied one both read as "", so the tests treat them alike as no save.
json SavedText(const json& state) {
    return state["store"].value("SavedGame", json(""));
}

// A run that makes `moves` first-fit moves and quits; answers its last state.
json PlayAndQuit(const DataDir& data, int moves) {
    ProcessSession app(data.Path(), SEED);
    json state = OpenGame(app);
    // FirstMove must find a move each time; value() throws when nothing fits, which fails the test
    // instead of playing fewer moves than asked.
    for (int move = 0; move < moves; ++move)
        state = app.Send(Bot::FirstMove(state).value().PlaceCommand()).state;
    return state;
}

// A new game of this run's scene "Main" that takes input.
bool NewGame(const json& state) {
    return Field(state, "ready") == true && NewGameShown(state);
}

// A save as a hand edit or an older build may leave it, with a score of 40.
void WriteSave(const DataDir& data, std::vector<int> cells,
               std::vector<std::optional<SavedGame::TrayShape>> tray) {
    SavedGame saved;
    // The size is fixed at 8, so the callers pass 64 cells, with -1 for a free one.
    saved.size = 8;
    saved.cells = std::move(cells);
    saved.tray = std::move(tray);
    saved.score = 40;
    KeyValueStore store(data.Path() + "/blockpuzzle.db");
    // The consent answer is stored as well, since a test may step the game without OpenGame and
    // click no consent button.
    store.SetInt("ConsentActive", 1);
    store.SetString("SavedGame", saved.Encode());
}

// Colour 0 on every other cell: no two free cells side by side, no full line.
std::vector<int> Checkerboard() {
    // Cells are listed row by row, so the first row begins 0, -1, 0, -1 and the next one -1, 0,
    // -1, 0.
    std::vector<int> cells;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            cells.push_back((x + y) % 2 == 0 ? 0 : -1);
    return cells;
}

// The restart button shows up only some time after the first click, so the helper waits for it, up
// to the limit of 120, before clicking. Whether the restart was taken is left for the caller to
// check.
void RestartFromTheMorePanel(AppSession& app) {
    app.Send("click MoreButton");
    StepUntil(
        app, [](const json& s) { return HasButton(s, "MoreRestartButton"); }, 120);
    app.Send("click MoreRestartButton");
}

// A failed ASSERT leaves only this helper, not the test that called it, so the caller still has to
// check that a new game came up.
void RestartFromTheGameOverPanel(AppSession& app) {
    ASSERT_TRUE(Bot::PlayUntilOver(app)["over"].get<bool>());
    StepUntil(
        app, [](const json& s) { return HasButton(s, "GameOverRestartButton"); }, 300);
    app.Send("click GameOverRestartButton");
}

TEST(Resume, ANewProcessShowsTheBoardTrayAndScoreOfTheLastFinishedMove) {
    DataDir data;
    const json before = PlayAndQuit(data, 4);
    // A score above 0 makes sure there was something to bring back; a new game would otherwise
    // pass for a resumed one.
    ASSERT_GT(before["score"].get<int>(), 0);
    ProcessSession again(data.Path(), SEED + 1);
    const json resumed = OpenGame(again);
    EXPECT_EQ(ShownGame(resumed), ShownGame(before));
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
        // This run makes no move. It opens after the finished game, and the third run then checks
        // that what follows is still a new game.
        ProcessSession app(data.Path(), SEED);
        json state = OpenGame(app);
        EXPECT_EQ(state["score"], 0);
    }
    ProcessSession app(data.Path(), SEED);
    const json state = OpenGame(app);
    EXPECT_TRUE(NewGameShown(state)) << state.dump();
}

TEST(Resume, BothRestartsStartANewGameAndTheNextRunResumesThatOne) {
    const struct {
        const char* name;
        void (*restart)(AppSession&);
    } restarts[] = {{"more panel", RestartFromTheMorePanel},
                    {"game-over panel", RestartFromTheGameOverPanel}};
    for (const auto& restart : restarts) {
        SCOPED_TRACE(restart.name);
        // Each way to restart gets its own folder, so the second case cannot resume the game of
        // the first.
        DataDir data;
        json played;
        {
            ProcessSession app(data.Path(), SEED);
            json state = OpenGame(app);
            for (int move = 0; move < 3; ++move)
                state = app.Send("place " + Bot::FirstFit(state).value()).state;
            restart.restart(app);
            state = StepUntil(app, NewGame).back();
            ASSERT_TRUE(NewGame(state)) << state.dump();
            // One move in the new game sets it apart from an untouched one, so the next run can
            // match only by resuming it.
            played = app.Send("place " + Bot::FirstFit(state).value()).state;
        }
        EXPECT_EQ(ShownGame(NextRun(data)), ShownGame(played));
    }
}

// A drop that lands after the restart was chosen belongs to the game being left: a quit during
// the loading screen brings up a new game.
TEST(Resume, AMoveEndingDuringTheRestartsLoadingScreenIsNotKept) {
    DataDir data;
    {
        ProcessSession app(data.Path(), SEED);
        json state = OpenGame(app);
        state = app.Send("place " + Bot::FirstFit(state).value()).state;
        const json before = state;
        // Drop returns once the pointer is released, so the placement is still under way when the
        // restart is clicked.
        ASSERT_TRUE(Bot::FirstMove(state)->Drop(app, state));
        RestartFromTheMorePanel(app);
        const json chosen = app.State();
        ASSERT_NE(PanelState(chosen, "LoadingPanel"), "Hide") << "the restart was not taken";
        // The order matters: were the board already changed, the drop would have ended before the
        // restart and the test would show nothing.
        ASSERT_EQ(chosen["board"], before["board"]) << "the drop landed before the restart";
        // Keeps every state passed through, so that a save written for a moment and emptied again
        // is noticed too.
        const auto seen = StepUntil(
            app, [&](const json& s) { return s["board"] != before["board"]; }, 60);
        const json landed = app.Send("frames 2").state;
        // A score other than 0 shows that the old game is still the one on the screen after its
        // drop landed.
        ASSERT_NE(landed["score"], 0) << "the new game came up before the old drop landed";
        for (const json& s : seen)
            EXPECT_EQ(SavedText(s), "") << "frame " << s["frame"];
        EXPECT_EQ(SavedText(landed), "");
    }
    const json next = NextRun(data);
    EXPECT_TRUE(NewGame(next)) << next.dump();
}

// The restart empties the save in the frame that takes it, so a kill right then (no quit,
// nothing flushed) already loses the game being left.
TEST(Resume, AKillRightAfterTheMorePanelsRestartIsTakenBringsUpANewGame) {
    DataDir data;
    {
        ProcessSession app(data.Path(), SEED);
        json state = OpenGame(app);
        for (int move = 0; move < 2; ++move)
            state = app.Send("place " + Bot::FirstFit(state).value()).state;
        // There must be a save to lose, or the wait for an empty one below would be met at once.
        ASSERT_NE(SavedText(state), "");
        RestartFromTheMorePanel(app);
        const json emptied = StepUntil(
                                 app, [](const json& s) { return SavedText(s) == ""; }, 60)
                                 .back();
        ASSERT_EQ(SavedText(emptied), "") << "the restart was not taken";
        ASSERT_NE(emptied["score"], 0) << "the old game is still on the screen";
        // The kill comes before the scope closes, so the session has no chance to quit in the
        // ordinary way and write anything more.
        app.Kill();
    }
    const json next = NextRun(data);
    EXPECT_TRUE(NewGame(next)) << next.dump();
}

// The loading screen is still fading in from the run's start, so it rejects the restart: the
// game on the screen goes on, and so does its save.
TEST(Resume, ARestartTheLoadingScreenRejectsKeepsTheGameAndItsSave) {
    DataDir data;
    const json played = PlayAndQuit(data, 2);
    {
        ProcessSession app(data.Path(), SEED + 1);
        const json resumed = OpenGame(app);
        ASSERT_EQ(ShownGame(resumed), ShownGame(played));
        // The test depends on the panel still being in this state when the restart is clicked.
        ASSERT_EQ(PanelState(resumed, "LoadingPanel"), "HideAnimation");
        RestartFromTheMorePanel(app);
        const json after = app.State();
        EXPECT_EQ(ShownGame(after), ShownGame(played));
        EXPECT_NE(SavedText(after), "");
    }
    // The same game must also come back in another process, which shows that the save was kept
    // whole and not just non-empty.
    EXPECT_EQ(ShownGame(NextRun(data)), ShownGame(played));
}

TEST(Resume, AResumedTrayThatFitsNowhereEndsTheGameAndARestartPlaysOn) {
    DataDir data;
    // The domino needs (x, y) and (x + 1, y) free together. On the checkerboard one of the two is
    // always taken, so neither copy can be placed.
    const SavedGame::TrayShape domino{1, {{0, 0}, {1, 0}}};
    WriteSave(data, Checkerboard(), {domino, domino, std::nullopt});
    ProcessSession app(data.Path(), SEED);
    // Waits for the panel directly, because this game is over as soon as it is resumed and offers
    // no move to make.
    const json over = StepUntil(app, [](const json& s) {
                          return PanelState(s, "GameOverPanel") == "Show";
                      }).back();
    ASSERT_EQ(PanelState(over, "GameOverPanel"), "Show") << over.dump();
    EXPECT_EQ(over["state"], "GameOver");
    // The 40 points come from the save, which shows that the game was resumed before it ended.
    EXPECT_EQ(over["score"], 40);
    EXPECT_EQ(over["store"]["TOTAL_GAME_COUNT"], 1);
    EXPECT_EQ(SavedText(over), "");
    app.Send("click GameOverRestartButton");
    const json next = StepUntil(app, NewGame).back();
    EXPECT_TRUE(NewGame(next)) << next.dump();
}

TEST(Resume, AResumedTrayWithoutShapesIsRefilled) {
    DataDir data;
    std::vector<int> cells(64, -1);
    // The first cell is the bottom left one. The state lists rows from the top down, so it appears
    // in board[7] as "3.......".
    cells[0] = 3;
    WriteSave(data, cells, {std::nullopt, std::nullopt, std::nullopt});
    ProcessSession app(data.Path(), SEED);
    const json state = OpenGame(app);
    ASSERT_EQ(state["ready"], true) << state.dump();
    // The score tells a resumed game from a new one, whose tray would be full anyway.
    EXPECT_EQ(state["score"], 40);
    EXPECT_EQ(state["board"][7], "3.......");
    for (const auto& slot : state["tray"])
        EXPECT_FALSE(slot.is_null());
}

} // namespace
