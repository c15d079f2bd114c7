/*
 * Tests the click command and the panels, buttons and texts fields of the printed state, which
 * UIDriver::Extend is called to set up on a plain driver. SetUp builds a small object tree with
 * one shown and one hidden panel. The tests then send command lines and judge them by the last
 * JSON line printed, by the world's frame counter, and by what the close button's listener
 * recorded.
 */
#include "app/UIDriver.h"

#include "app/Driver.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Text.h"
#include "game/ui/ShowHidable.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace {

Runtime::Options InMemoryOptions() {
    Runtime::Options options;
    options.seed = 1;
    options.persistentStore = false;
    return options;
}

// Adds nothing to ShowHidable, so the panel states seen in these tests come from the base class
// alone.
class TestPanel : public ShowHidable {};

// A runtime with a canvas holding a shown panel with a button and a label, a hidden panel and
// an unnamed label, driven through the UI commands and fields.
class UIDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        UIDriver::Extend(driver);
        World& world = runtime.GetWorld();
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& shown = world.CreateObject("MorePanel", &canvas);
        auto more = shown.AddComponent<TestPanel>();
        shown.SetActive(false);
        // Takes the panel from inactive straight to the state "Show": the state test expects that
        // value without running a frame in between.
        more->Show(false, nullptr);
        GameObject& buttonObject = world.CreateObject("MoreCloseButton", &shown);
        close = buttonObject.AddComponent<Button>();
        close->onClick.AddListener([this] {
            ++clicks;
            // Noting the frame inside the listener lets a test tell whether the click was handled
            // before or after the frame counter moved on.
            frameOfClick = runtime.GetWorld().FrameCount();
        });
        world.CreateObject("ScoreText", &shown).AddComponent<Text>("21");
        // Has no name to be listed under, so the state test expects this label to be left out.
        world.CreateObject("", &shown).AddComponent<Text>("unnamed");
        GameObject& hidden = world.CreateObject("GameOverPanel", &canvas);
        hidden.AddComponent<TestPanel>();
        hidden.SetActive(false);
        // This button and the label below are not switched off themselves; their inactive parent
        // is what must keep them from being clicked or listed.
        world.CreateObject("GameOverRestartButton", &hidden).AddComponent<Button>();
        world.CreateObject("GameOverBestText", &hidden).AddComponent<Text>("40");
    }

    // Returns the final line only and leaves the stream as it is, so earlier output of the same
    // test is skipped. It needs at least one printed line, as parsing an empty string throws.
    nlohmann::json LastLine() {
        std::string line, last;
        std::istringstream lines(out.str());
        while (std::getline(lines, line))
            last = line;
        return nlohmann::json::parse(last);
    }
    nlohmann::json State() {
        driver.Execute("state");
        return LastLine();
    }

    Runtime runtime{InMemoryOptions(), nullptr};
    std::ostringstream out;
    Driver driver{runtime, out};
    Handle<Button> close;
    int clicks = 0;
    int64_t frameOfClick = -1;
};

TEST_F(UIDriverTest, ClickCallsTheNamedButtonThenRunsOneFrame) {
    const int64_t before = runtime.GetWorld().FrameCount();
    driver.Execute("click MoreCloseButton");
    EXPECT_EQ(clicks, 1);
    // The listener saw the old frame number, so the click came first and the frame after it: with
    // before at 0, the listener records 0 and the counter then reads 1.
    EXPECT_EQ(frameOfClick, before);
    EXPECT_EQ(runtime.GetWorld().FrameCount(), before + 1);
    EXPECT_TRUE(out.str().empty());
}

TEST_F(UIDriverTest, ClickOnAnUnknownInactiveOrNonInteractableButtonIsAnErrorLine) {
    // The close button is named and active, so this flag is the only ground for refusing it. The
    // other lines cover an unknown name, a hidden parent and a missing name.
    close->interactable = false;
    for (const char* line :
         {"click Nothing", "click GameOverRestartButton", "click MoreCloseButton", "click"}) {
        SCOPED_TRACE(line);
        const int64_t before = runtime.GetWorld().FrameCount();
        driver.Execute(line);
        EXPECT_TRUE(LastLine().contains("error"));
        // A refused click must not run the frame that a successful one runs.
        EXPECT_EQ(runtime.GetWorld().FrameCount(), before);
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIDriverTest, StateListsEveryPanelTheActiveButtonsAndTheActiveNamedTexts) {
    const nlohmann::json state = State();
    EXPECT_EQ(state["panels"], (nlohmann::json{{"MorePanel", "Show"}, {"GameOverPanel", "Hide"}}));
    // Of two buttons and three labels in the tree one each remains, as the rest are under the
    // hidden panel or have no name.
    EXPECT_EQ(state["buttons"], (nlohmann::json::array({"MoreCloseButton"})));
    EXPECT_EQ(state["texts"], (nlohmann::json{{"ScoreText", "21"}}));
}

} // namespace
