/*
 * Checks how a 540 x 960 logical screen is fitted into windows of other shapes and pixel
 * densities. One table of window cases drives the two parameterised tests: the first compares
 * scale, viewport, bars and bar colour with the table, the second maps points from the window to
 * the logical screen and back. Two plain tests cover points inside the bars and the mapping to
 * drawable pixels.
 */
#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

namespace {

// The viewport is in drawable pixels, not window points, so it can be larger than the window.
// HighDpiAndWide has scale min(1600 / 540, 1920 / 960) = 2 and viewport x = (1600 - 540 * 2) / 2 =
// 260.
struct WindowCase {
    const char* name;
    int windowWidth, windowHeight, pixelWidth, pixelHeight;
    float scale;
    Letterbox::Rect viewport;
    bool bars;
};

class LetterboxFit : public ::testing::TestWithParam<WindowCase> {};

TEST_P(LetterboxFit, CentresTheLogicalScreenAtTheLargestUniformScale) {
    const WindowCase& c = GetParam();
    const Letterbox view(540, 960, c.windowWidth, c.windowHeight, c.pixelWidth, c.pixelHeight);
    EXPECT_FLOAT_EQ(view.Scale(), c.scale);
    EXPECT_FLOAT_EQ(view.Viewport().x, c.viewport.x);
    EXPECT_FLOAT_EQ(view.Viewport().y, c.viewport.y);
    EXPECT_FLOAT_EQ(view.Viewport().width, c.viewport.width);
    EXPECT_FLOAT_EQ(view.Viewport().height, c.viewport.height);
    EXPECT_EQ(view.HasBars(), c.bars);
    // The bars darken the background; without bars the whole drawable is the background.
    const Rgba background{0.5f, 0.4f, 0.2f, 1};
    const Rgba shade = view.BarColour(background);
    // Bars take 0.55 of each colour channel, so 0.5 becomes 0.275, while alpha stays 1.
    const Rgba expected = c.bars ? Rgba(0.275f, 0.22f, 0.11f, 1) : background;
    EXPECT_NEAR(shade.r, expected.r, 1e-6);
    EXPECT_NEAR(shade.g, expected.g, 1e-6);
    EXPECT_NEAR(shade.b, expected.b, 1e-6);
    EXPECT_EQ(shade.a, 1);
}

TEST_P(LetterboxFit, MapsWindowPointsToLogicalPixelsWithYUpAndBack) {
    const WindowCase& c = GetParam();
    const Letterbox view(540, 960, c.windowWidth, c.windowHeight, c.pixelWidth, c.pixelHeight);
    // WindowToLogical takes window points, so viewport corners are converted first: in
    // HighDpiAndWide the factor is 800 / 1600 = 0.5 and the left edge at pixel 260 becomes point
    // 130.
    const float toWindowX = static_cast<float>(c.windowWidth) / static_cast<float>(c.pixelWidth);
    const float toWindowY = static_cast<float>(c.windowHeight) / static_cast<float>(c.pixelHeight);
    // The viewport's top-left corner is the logical screen's top-left: (0, height).
    const Vec2 topLeft = view.WindowToLogical(c.viewport.x * toWindowX, c.viewport.y * toWindowY);
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 960, 1e-3);
    const Vec2 bottomRight = view.WindowToLogical((c.viewport.x + c.viewport.width) * toWindowX,
                                                  (c.viewport.y + c.viewport.height) * toWindowY);
    EXPECT_NEAR(bottomRight.x, 540, 1e-3);
    EXPECT_NEAR(bottomRight.y, 0, 1e-3);
    for (const Vec2 logical : {Vec2{0, 0}, Vec2{270, 480}, Vec2{12.5f, 900}, Vec2{540, 960}}) {
        const Vec2 window = view.LogicalToWindow(logical);
        const Vec2 back = view.WindowToLogical(window.x, window.y);
        EXPECT_NEAR(back.x, logical.x, 1e-3);
        EXPECT_NEAR(back.y, logical.y, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    ::testing::Values(
        WindowCase{"DefaultSize", 540, 960, 540, 960, 1, {0, 0, 540, 960}, false},
        WindowCase{"WideBarsLeftAndRight", 1080, 960, 1080, 960, 1, {270, 0, 540, 960}, true},
        WindowCase{"TallBarsAboveAndBelow", 540, 1200, 540, 1200, 1, {0, 120, 540, 960}, true},
        WindowCase{"HalfSize", 270, 480, 270, 480, 0.5f, {0, 0, 270, 480}, false},
        WindowCase{"HighDpiDoublesThePixels", 540, 960, 1080, 1920, 2, {0, 0, 1080, 1920}, false},
        WindowCase{"HighDpiAndWide", 800, 960, 1600, 1920, 2, {260, 0, 1080, 1920}, true}),
    [](const ::testing::TestParamInfo<WindowCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

TEST(Letterbox, PutsPointsInTheBarsOutsideTheLogicalScreen) {
    const Letterbox view(540, 960, 1080, 960, 1080, 960);
    // The viewport spans x 270 to 810 at scale 1, so 100 maps to -170 and 1000 to 730: the result
    // is not clamped to the screen.
    EXPECT_LT(view.WindowToLogical(100, 480).x, 0);
    EXPECT_GT(view.WindowToLogical(1000, 480).x, 540);
}

TEST(Letterbox, TurnsLogicalPointsIntoDrawablePixelsWithYDown) {
    const Letterbox view(540, 960, 540, 960, 1080, 1920);
    const Vec2 pixel = view.LogicalToPixel(Vec2{10, 950});
    // At scale 2, x is 10 * 2, and y counts from the top: (960 - 950) * 2 = 20.
    EXPECT_FLOAT_EQ(pixel.x, 20);
    EXPECT_FLOAT_EQ(pixel.y, 20);
}

} // namespace
