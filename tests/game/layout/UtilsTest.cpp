/*
 * Checks that Utils::CreateTexture turns a gradient into a texture one pixel wide and ten high,
 * with the gradient's start in row 0 and its end in row 9.
 */
#include "game/layout/Utils.h"

#include "engine/render/Gradient.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace {

TEST(Utils, PaintsTheGradientFromTheBottomRowToTheTopRow) {
    const Gradient blackToWhite({{Rgba{0, 0, 0, 1}, 0}, {Rgba{1, 1, 1, 1}, 1}}, {{1, 0}, {1, 1}});

    const auto texture = MyGame::Utils::CreateTexture(blackToWhite);

    ASSERT_EQ(texture->Width(), 1);
    ASSERT_EQ(texture->Height(), 10);
    for (int y = 0; y < 10; ++y) {
        SCOPED_TRACE(y);
        const Rgba pixel = texture->GetPixel(0, y);
        // Dividing by 9 rather than 10 puts the last row exactly on the gradient's end.
        const float grey = static_cast<float>(y) / 9;
        // Half of 1/255 is the largest error that rounding to an 8-bit channel can cause.
        EXPECT_NEAR(pixel.r, grey, 0.5f / 255);
        EXPECT_NEAR(pixel.g, grey, 0.5f / 255);
        EXPECT_NEAR(pixel.b, grey, 0.5f / 255);
        EXPECT_EQ(pixel.a, 1.0f);
    }
    EXPECT_EQ(texture->GetPixel(0, 0), Rgba(0, 0, 0, 1));
    EXPECT_EQ(texture->GetPixel(0, 9), Rgba(1, 1, 1, 1));
}

TEST(Utils, CarriesTheGradientsAlphaIntoEachRow) {
    const Gradient fading({{Rgba{1, 0, 0, 1}, 0}, {Rgba{1, 0, 0, 1}, 1}}, {{1, 0}, {0, 1}});

    const auto texture = MyGame::Utils::CreateTexture(fading);

    EXPECT_EQ(texture->GetPixel(0, 0).a, 1.0f);
    EXPECT_EQ(texture->GetPixel(0, 9).a, 0.0f);
    // Row 3 lies a third of the way up, where alpha has fallen from 1 to 2/3.
    EXPECT_NEAR(texture->GetPixel(0, 3).a, 2.0f / 3, 0.5f / 255);
}

} // namespace
