/*
 * Drives ScreenShotManager through a world whose backend writes down capture requests instead of
 * taking pictures. The fixture redirects the global data path, adds the component and runs one
 * frame, so its start-up output is already in the log when a test body begins. From there a test
 * presses a key, runs a frame, and reads the requested path from the backend and the outcome from
 * the log. File naming is checked apart from this, as a pure function of a tick count.
 */
#include "game/layout/ScreenShotManager.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60;

struct NameCase {
    long long ticks;
    const char* name;
};

TEST(ScreenShotManager, NamesTheFileFromTheLocalDateAndTimeWithoutALeadingZeroOnTheHour) {
    // Ticks are 100 ns units. Hours lose their leading zero while minutes and seconds keep theirs:
    // 09:30:05 gives 93005 and 00:00:07 gives 00007. The last case ends in 0.9999999 s and must
    // still read 00, so fractions are dropped, not rounded.
    const NameCase cases[] = {
        {638422902050000000LL, "Screenshot_20240131_93005.png"},
        {630822815990000000LL, "Screenshot_19991231_235959.png"},
        {630873792070000000LL, "Screenshot_20000229_00007.png"},
        {639336171009999999LL, "Screenshot_20261223_100500.png"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(ScreenShotManager::FileName(c.ticks), c.name) << c.ticks;
}

// Records the backend's capture requests; each succeeds while `succeed` holds.
class RecordingBackend : public Backend {
public:
    bool CaptureScreen(const std::string& path, std::string& error) override {
        paths.push_back(path);
        if (!succeed)
            error = "nothing drawn";
        return succeed;
    }
    std::vector<std::string> paths;
    bool succeed = true;
};

class ScreenShotManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        Input::Reset();
        // The data path is global state, so it is kept here and put back in TearDown for tests
        // that run later.
        savedPath = Application::PersistentDataPath();
        Application::SetPersistentDataPath("/tmp/shots/blockpuzzle");
        world.CreateObject("ScreenShotManager").AddComponent<ScreenShotManager>();
        world.RunFrame(FRAME);
    }
    void TearDown() override {
        Application::SetPersistentDataPath(savedPath);
        Input::Reset();
    }

    std::string savedPath;
    // Declared before the world, which holds its address, so it is built first and destroyed last.
    RecordingBackend backend;
    World world{&backend};
};

TEST_F(ScreenShotManagerTest, LogsTheDataFolderWhenItStarts) {
    EXPECT_TRUE(Log::Contains("/tmp/shots/blockpuzzle"));
}

TEST_F(ScreenShotManagerTest, CapturesBesideTheDataFolderAfterTheFrameOnTheKeyC) {
    world.RunFrame(FRAME);
    EXPECT_TRUE(backend.paths.empty());
    Input::PressKey('c');
    world.RunFrame(FRAME);
    ASSERT_EQ(backend.paths.size(), 1u);
    const std::string& path = backend.paths[0];
    EXPECT_EQ(path.rfind("/tmp/shots/Screenshot_", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".png");
    EXPECT_TRUE(Log::Contains("Screen Shot Captured"));
    // Another key must request nothing, and the earlier press of c must not carry over into this
    // frame.
    Input::PressKey('x');
    world.RunFrame(FRAME);
    EXPECT_EQ(backend.paths.size(), 1u);
}

TEST_F(ScreenShotManagerTest, AFailedCaptureLogsItsReasonAndNoCapture) {
    backend.succeed = false;
    Input::PressKey('c');
    world.RunFrame(FRAME);
    ASSERT_EQ(backend.paths.size(), 1u);
    EXPECT_FALSE(Log::Contains("Screen Shot Captured"));
    const auto lines = Log::Take();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogLine& line) {
        return line.text.rfind("[capture] ", 0) == 0 &&
               line.text.find("nothing drawn") != std::string::npos;
    }));
}

} // namespace
