/*
 * Plays the whole app through text commands, from the consent question to game over, restart and a
 * second run on the same data. Each test makes its own data folder, opens a session on it and
 * alternates commands with StepUntil, whose collected states let a test check the way there as
 * well as the end. Tests that look at AudioSource or at world objects use InProcessSession,
 * because that data lives in the app's own process. Two sessions on one folder, the first closed
 * before the second opens, stand for quitting and starting again.
 */
#include "AppSession.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;

namespace {

constexpr int SEED = 11;

TEST(AppFlow, FirstRunAsksForConsentThenOpensTheGameBehindTheLoadingScreen) {
    DataDir data;
    ProcessSession app(data.Path(), SEED);
    auto first = app.Send("frames 1").state;
    EXPECT_EQ(first["scene"], "Splash");
    // Compared with "Hide" and not with "Show", since after a single frame the panel may still be
    // animating in.
    EXPECT_NE(PanelState(first, "ConsentPanel"), "Hide");
    EXPECT_FALSE(first["store"].contains("ConsentActive"));

    // Clicking a button that is not active is an error, so the test waits until the state lists
    // it.
    StepUntil(
        app, [](const json& s) { return HasButton(s, "YesButton"); }, 120);
    auto answered = app.Send("click YesButton").state;
    EXPECT_EQ(answered["store"]["ConsentActive"], 1);

    auto seen = StepUntil(app, [](const json& s) { return Field(s, "scene") == "Main"; });
    ASSERT_EQ(seen.back()["scene"], "Main");
    bool coveredBeforeLoad = false;
    // At least one state must have the loading panel up while the scene is still Splash, which
    // shows that the cover came before the change of scene.
    for (const auto& state : seen)
        coveredBeforeLoad = coveredBeforeLoad || (Field(state, "scene") == "Splash" &&
                                                  PanelState(state, "LoadingPanel") != "Hide");
    EXPECT_TRUE(coveredBeforeLoad);
    // In the first state that reports Main, the loading panel is already on its way out and the
    // game panel is in place beneath it.
    EXPECT_EQ(PanelState(seen.back(), "LoadingPanel"), "HideAnimation");
    EXPECT_NE(PanelState(seen.back(), "GamePlayPanel"), "Hide");

    auto settled =
        StepUntil(app, [](const json& s) { return PanelState(s, "LoadingPanel") == "Hide"; });
    EXPECT_EQ(settled.back()["scene"], "Main");
    EXPECT_EQ(PanelState(settled.back(), "ConsentPanel"), "Hide");
}

TEST(AppFlow, ASecondRunWithTheSameDataGoesStraightToTheGame) {
    DataDir data;
    {
        // The inner scope ends this process before the next one opens the same folder.
        ProcessSession app(data.Path(), SEED);
        ASSERT_EQ(OpenGame(app)["ready"], true);
    }
    ProcessSession again(data.Path(), SEED);
    auto seen = StepUntil(
        again, [](const json& s) { return Field(s, "scene") == "Main"; }, 120);
    ASSERT_EQ(seen.back()["scene"], "Main");
    for (const auto& state : seen)
        EXPECT_EQ(PanelState(state, "ConsentPanel"), "Hide") << Field(state, "frame");
    // The wait would allow 120 steps, but a start without the consent question has to arrive
    // within 40 states.
    EXPECT_LE(seen.size(), 40u);
}

TEST(AppFlow, GameOverShowsItsPanelAfterTheDelayAndRestartKeepsTheBest) {
    DataDir data;
    ProcessSession app(data.Path(), SEED);
    ASSERT_EQ(OpenGame(app)["ready"], true);
    auto over = Bot::PlayUntilOver(app);
    ASSERT_TRUE(over["over"].get<bool>()) << "the bot could not end a game";
    // The panel must still be hidden when the game ends, or the delay measured from this moment
    // would mean nothing.
    ASSERT_EQ(PanelState(over, "GameOverPanel"), "Hide");
    const double overTime = over["time"].get<double>();
    const int score = over["score"].get<int>();
    const int best = over["best"].get<int>();
    ASSERT_GT(score, 0);

    auto seen = StepUntil(
        app, [](const json& s) { return PanelState(s, "GameOverPanel") != "Hide"; }, 200);
    ASSERT_EQ(PanelState(seen.back(), "GameOverPanel"), "ShowAnimation");
    const double shownAfter = seen.back()["time"].get<double>() - overTime;
    // The expected delay is 1.2 seconds. Time moves in frames, so the upper limit adds two frames
    // of 1/60 s, about 1.234 s in all, and 1e-3 absorbs rounding.
    EXPECT_GE(shownAfter, 1.2 - 1e-3);
    EXPECT_LE(shownAfter, 1.2 + 2.0 / 60 + 1e-3);

    auto appearing = StepUntil(
        app, [](const json& s) { return PanelState(s, "GameOverPanel") == "Show"; }, 120);
    // Looks at every state but the last: the final score may appear only once the panel has fully
    // opened. The empty default stands in when the text is not listed, and i + 1 avoids the
    // wraparound that size() - 1 has on an empty list.
    for (size_t i = 0; i + 1 < appearing.size(); ++i)
        EXPECT_NE(appearing[i]["texts"].value("GameOverScoreText", ""), std::to_string(score));
    auto shown = appearing.back();
    EXPECT_EQ(shown["texts"]["GameOverScoreText"], std::to_string(score));
    EXPECT_EQ(shown["texts"]["GameOverBestText"], std::to_string(best));

    // This restart is complete within the one click command: its reply already has a zero score
    // and no loading panel, unlike the restart from the more panel.
    auto restarted = app.Send("click GameOverRestartButton").state;
    EXPECT_EQ(restarted["scene"], "Main");
    EXPECT_EQ(restarted["score"], 0);
    EXPECT_EQ(restarted["best"], best);
    EXPECT_EQ(restarted["state"], "Playing");
    EXPECT_EQ(PanelState(restarted, "GameOverPanel"), "Hide");
    EXPECT_EQ(PanelState(restarted, "LoadingPanel"), "Hide");
}

TEST(AppFlow, RestartFromTheMorePanelReloadsTheGameBehindTheLoadingScreen) {
    DataDir data;
    ProcessSession app(data.Path(), SEED);
    ASSERT_EQ(OpenGame(app)["ready"], true);
    auto next = Bot::FirstFit(app.State());
    ASSERT_TRUE(next);
    auto played = app.Send("place " + *next).state;
    // A score above zero is needed first, so that the zero waited for later proves a new game.
    ASSERT_GT(played["score"].get<int>(), 0);

    app.Send("click MoreButton");
    StepUntil(
        app, [](const json& s) { return HasButton(s, "MoreRestartButton"); }, 120);
    auto clicked = app.Send("click MoreRestartButton").state;
    EXPECT_NE(PanelState(clicked, "LoadingPanel"), "Hide");
    // Directly after the click the old score is still there while the loading panel is already up:
    // the game is replaced behind the cover, not in plain view.
    EXPECT_GT(clicked["score"].get<int>(), 0);

    auto seen = StepUntil(
        app, [](const json& s) { return Field(s, "score") == 0; }, 120);
    ASSERT_EQ(seen.back()["score"], 0);
    EXPECT_EQ(seen.back()["scene"], "Main");
    EXPECT_EQ(PanelState(seen.back(), "LoadingPanel"), "HideAnimation");
    EXPECT_EQ(PanelState(seen.back(), "MorePanel"), "Hide");
}

TEST(AppFlow, SoundSwitchedOffStaysOffAndNoClipPlaysAcrossARestart) {
    DataDir data;
    {
        InProcessSession app(data.Path(), SEED);
        ASSERT_EQ(OpenGame(app)["ready"], true);
        auto off = app.Send("click SoundButton").state;
        EXPECT_EQ(off["store"]["IsSoundEnable"], 0);
        EXPECT_EQ(off["sound"], false);
        // Cleared after the click, so that anything played up to the moment of switching off is
        // not counted.
        AudioSource::ClearPlayed();
        EXPECT_TRUE(Bot::PlayUntilOver(app)["over"].get<bool>());
        EXPECT_TRUE(AudioSource::Played().empty());
    }
    InProcessSession again(data.Path(), SEED);
    const json opened = OpenGame(again);
    ASSERT_EQ(opened["ready"], true) << opened.dump();
    EXPECT_EQ(opened["store"]["IsSoundEnable"], 0);
    EXPECT_TRUE(Bot::PlayUntilOver(again)["over"].get<bool>());
    // The list has not been cleared since the first session, so the opening of this second one
    // must have been silent too.
    EXPECT_TRUE(AudioSource::Played().empty());
}

// The counterpart of the silent test, which would also pass if clips were not recorded at all.
TEST(AppFlow, WithSoundOnTheGamePlaysClips) {
    DataDir data;
    InProcessSession app(data.Path(), SEED);
    ASSERT_EQ(OpenGame(app)["ready"], true);
    AudioSource::ClearPlayed();
    EXPECT_TRUE(Bot::PlayUntilOver(app)["over"].get<bool>());
    EXPECT_FALSE(AudioSource::Played().empty());
}

// Whether the object of that name is drawn (active with all its parents), in this process's
// world; false when there is none.
bool Drawn(const std::string& name) {
    // Walks the object tree with an explicit stack. The first object found under the name decides
    // the answer, even if another of the same name exists.
    std::vector<GameObject*> open = World::Current().Roots();
    while (!open.empty()) {
        GameObject* object = open.back();
        open.pop_back();
        if (object->Name() == name)
            return object->ActiveInHierarchy();
        for (const auto& child : object->Children())
            open.push_back(&*child);
    }
    return false;
}

// The hint's card and hand would draw over the more panel: they step aside while it shows and
// come back with the game.
TEST(AppFlow, TheFirstPlayHintStepsAsideWhileTheMorePanelShows) {
    DataDir data;
    InProcessSession app(data.Path(), SEED);
    ASSERT_EQ(OpenGame(app)["ready"], true);
    // The condition ignores the JSON state and looks at the live world, which works only because
    // this session runs in the test's own process.
    StepUntil(
        app, [](const json&) { return Drawn("TutorialHand"); }, 240);
    ASSERT_TRUE(Drawn("TutorialCard"));

    app.Send("click MoreButton");
    const auto more = StepUntil(
        app, [](const json& s) { return PanelState(s, "MorePanel") == "Show"; }, 120);
    ASSERT_EQ(PanelState(more.back(), "MorePanel"), "Show");
    EXPECT_FALSE(Drawn("TutorialCard"));
    EXPECT_FALSE(Drawn("TutorialHand"));

    app.Send("click MoreCloseButton");
    StepUntil(
        app, [](const json&) { return Drawn("TutorialHand"); }, 240);
    EXPECT_TRUE(Drawn("TutorialCard"));
    EXPECT_TRUE(Drawn("TutorialHand"));
    EXPECT_EQ(PanelState(app.State(), "TutorialPanel"), "Show");
}

TEST(AppFlow, TheFirstPlayHintShowsInTheFirstGameUntilThePickUpAndNeverReturns) {
    DataDir data;
    {
        ProcessSession app(data.Path(), SEED);
        ASSERT_EQ(OpenGame(app)["ready"], true);
        auto shown = StepUntil(
            app, [](const json& s) { return PanelState(s, "TutorialPanel") == "Show"; }, 120);
        ASSERT_EQ(PanelState(shown.back(), "TutorialPanel"), "Show");
        EXPECT_TRUE(Field(shown.back(), "ready").get<bool>()) << "the hint must not block the tray";

        // A restart before any pick-up: the hint is still due and comes back.
        app.Send("click MoreButton");
        app.Send("click MoreRestartButton");
        // The hint alone is not enough to wait for, as it may still show from the game being left;
        // the loading panel must be gone and the tray ready as well.
        auto again = StepUntil(app, [](const json& s) {
            return PanelState(s, "LoadingPanel") == "Hide" &&
                   PanelState(s, "TutorialPanel") == "Show" && Field(s, "ready") == true;
        });
        ASSERT_EQ(PanelState(again.back(), "TutorialPanel"), "Show");

        auto next = Bot::FirstFit(app.State());
        ASSERT_TRUE(next);
        // Placing a piece includes picking it up, which is what dismisses the hint.
        app.Send("place " + *next);
        auto gone = StepUntil(
            app, [](const json& s) { return PanelState(s, "TutorialPanel") == "Hide"; }, 120);
        EXPECT_EQ(PanelState(gone.back(), "TutorialPanel"), "Hide");
        // A later process shares nothing with this one but the data folder, so this stored flag is
        // what tells it that the hint is done.
        EXPECT_EQ(gone.back()["store"]["FirstPlayHintDone"], 1);
        app.Send("click MoreButton");
        app.Send("click MoreRestartButton");
        // Checks every state on the way, not just the last, so a hint that appears for a moment
        // during the restart fails too.
        for (const auto& state : StepUntil(
                 app, [](const json& s) { return Field(s, "score") == 0; }, 120))
            EXPECT_EQ(PanelState(state, "TutorialPanel"), "Hide");
    }
    ProcessSession later(data.Path(), SEED);
    for (const auto& state : StepUntil(
             later, [](const json& s) { return Field(s, "ready") == true; }, 240))
        EXPECT_EQ(PanelState(state, "TutorialPanel"), "Hide");
}

} // namespace
