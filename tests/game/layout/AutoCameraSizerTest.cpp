/*
 * Checks how a table of aspect ratios and widths turns into the orthographic size of a camera. A
 * ratio between two rows is interpolated linearly and one beyond the table takes the nearest row.
 * The component applies the result once, while it is being created, so a test must set the screen
 * size before it calls MakeSizer.
 */
#include "game/layout/AutoCameraSizer.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class AutoCameraSizerTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
    // The screen size is static and outlives the fixture, so it is put back for the tests that run
    // later.
    void TearDown() override { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }

    // The camera goes on the object first because the sizer sets its size during its own creation.
    Handle<AutoCameraSizer> MakeSizer(std::vector<AspectAndWidth> table) {
        GameObject& object = world.CreateObject("Main Camera");
        camera = object.AddComponent<Camera>();
        return object.AddComponent<AutoCameraSizer>(std::move(table));
    }

    World world;
    Handle<Camera> camera;
};

TEST_F(AutoCameraSizerTest, LooksUpTheWidthForTheAspectBetweenAndBeyondTheRows) {
    struct Case {
        const char* name;
        std::vector<AspectAndWidth> table;
        float ratio;
        float width;
    };
    const std::vector<AspectAndWidth> two = {{1.5f, 5}, {2.0f, 6}};
    const std::vector<AspectAndWidth> three = {{1.5f, 5}, {2.0f, 6}, {2.5f, 7}};
    // For 1920 / 1080 = 1.7778 the fraction between the rows is (1.7778 - 1.5) / 0.5 = 0.5556,
    // which gives a width of 5 + 0.5556 * (6 - 5) = 5.5556.
    const Case cases[] = {
        {"between two rows", two, 1920.0f / 1080.0f, 5.55556f},
        {"below the first row", two, 1.4f, 5},
        {"at the first row", two, 1.5f, 5},
        {"above the last of two", two, 2.2f, 6},
        {"above the last of three", three, 2.6f, 7},
        {"between the last two of three", three, 2.25f, 6.5f},
        {"one row, low", {{1.8f, 4}}, 1.0f, 4},
        {"one row, high", {{1.8f, 4}}, 3.0f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoCameraSizer sizer(c.table);
        EXPECT_NEAR(sizer.GetWidthForAspectRatio(c.ratio), c.width, 1e-4f);
    }
}

TEST_F(AutoCameraSizerTest, TallPhoneInterpolatesAndLogsTheFraction) {
    Screen::SetSize(1080, 1920);
    auto sizer = MakeSizer({{1.5f, 5}, {2.0f, 6}});
    // Creating the sizer may log too, so the log is emptied to count just the line of the lookup
    // below.
    Log::Clear();
    EXPECT_NEAR(sizer->GetWidthForCurrentAspectRatio(), 5.5556f, 1e-3f);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].text, "N:0.555556 Base Index:0");
}

TEST_F(AutoCameraSizerTest, SetsTheOrthographicSizeOnceWhenCreated) {
    Screen::SetSize(1080, 1920);
    auto sizer = MakeSizer({{1.0f, 7}});
    EXPECT_TRUE(sizer->Initialized());
    // Half the width times height over width: 7 / 2 * 1920 / 1080 = 6.2222.
    EXPECT_NEAR(camera->orthographicSize, 6.2222f, 1e-3f);
    EXPECT_NEAR(camera->HalfWidth() * 2, 7, 1e-4f);

    // A square screen would need a size of 3.5. The unchanged 6.2222 shows that a second Init does
    // not recompute.
    Screen::SetSize(1080, 1080);
    sizer->Init();
    EXPECT_NEAR(camera->orthographicSize, 6.2222f, 1e-3f);
}

TEST_F(AutoCameraSizerTest, EmptyTableFailsAndLeavesTheCamera) {
    auto sizer = MakeSizer({});
    EXPECT_FALSE(sizer->Initialized());
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    EXPECT_THROW(sizer->GetWidthForCurrentAspectRatio(), InvalidOperationException);
}

} // namespace
