/*
 * Checks how Screen::FitTo turns the shape of an area into a logical size, and puts the shared
 * default size back after the test.
 */
#include "engine/Screen.h"

#include <gtest/gtest.h>

namespace {

class ScreenTest : public ::testing::Test {
protected:
    void TearDown() override { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }
};

TEST_F(ScreenTest, FitTakesTheAreasShapeCoveringTheDefaultSizeWithinTheBounds) {
    struct Case {
        const char* name;
        float areaWidth, areaHeight;
        int width, height;
    };
    // The default 540 by 960 is grown along one side to match the area: 390 by 910 gives a height
    // of 540 * 910 / 390 = 1260. At 2560 by 1080 the 16:9 limit holds the width to 960 * 16 / 9,
    // rounded to 1707.
    const Case cases[] = {
        {"9:16 default", 540, 960, 540, 960},
        {"9:16 doubled", 1080, 1920, 540, 960},
        {"9:16 shrunk to a small display", 506, 900, 540, 960},
        {"9:21 phone", 390, 910, 540, 1260},
        {"9:19.5 phone at 3x", 1170, 2532, 540, 1169},
        {"3:4 tablet", 768, 1024, 720, 960},
        {"square", 800, 800, 960, 960},
        {"16:9 desktop", 1920, 1080, 1707, 960},
        {"wider than 16:9 holds at 16:9", 2560, 1080, 1707, 960},
        {"taller than 9:22 holds at 9:22", 300, 1000, 540, 1320},
        {"no area keeps the default", 0, 0, 540, 960},
        {"a negative side keeps the default", -10, 900, 540, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from another size proves that FitTo itself sets the default when the area is
        // unusable.
        Screen::SetSize(100, 100);
        Screen::FitTo(c.areaWidth, c.areaHeight);
        EXPECT_EQ(Screen::Width(), c.width);
        EXPECT_EQ(Screen::Height(), c.height);
    }
}

} // namespace
