/*
 * Checks that a texture built with a painter function stays unpainted until its pixels or version
 * are first asked for, and that later writes raise the version. The painter counts its runs in a
 * variable of the test.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr Rgba RED{1, 0, 0, 1};
constexpr Rgba BLUE{0, 0, 1, 1};

// The painter holds a reference to `paints`, so the counter must outlive the texture.
Texture RedTexture(int& paints) {
    return Texture(2, 3, "red", [&paints](Texture& texture) {
        ++paints;
        texture.Fill(RED);
    });
}

// Every way of looking at the pixels paints first, once; the size never needs the painting.
TEST(Texture, APainterRunsOnceAtTheFirstLookAtThePixels) {
    const std::function<void(Texture&)> looks[] = {
        [](Texture& t) { EXPECT_EQ(t.Pixels()[0], 255); },
        [](Texture& t) { EXPECT_EQ(t.GetPixel(1, 2).r, 1.0f); },
        [](Texture& t) { EXPECT_EQ(t.Version(), 1u); },
    };
    for (const auto& look : looks) {
        int paints = 0;
        // Each look needs a fresh texture, since the first look uses up the one painting.
        Texture texture = RedTexture(paints);
        EXPECT_EQ(texture.Width(), 2);
        EXPECT_EQ(texture.Height(), 3);
        EXPECT_FALSE(texture.Painted());
        EXPECT_EQ(paints, 0);
        look(texture);
        look(texture);
        EXPECT_TRUE(texture.Painted());
        EXPECT_EQ(paints, 1);
        EXPECT_EQ(texture.Pixels().size(), 2u * 3u * 4u);
    }
}

TEST(Texture, PaintingIsNoChangeToUploadButLaterWritesAre) {
    int paints = 0;
    Texture texture = RedTexture(paints);
    const uint64_t first = texture.Version();
    EXPECT_EQ(texture.Version(), first) << "the painter's Apply counts as the first picture";
    texture.SetPixel(0, 0, BLUE);
    texture.Apply();
    EXPECT_GT(texture.Version(), first);
}

TEST(Texture, AWriteBeforeAnyLookLandsOnThePaintedPicture) {
    int paints = 0;
    Texture texture = RedTexture(paints);
    texture.SetPixel(0, 0, BLUE);
    // Blue survives only if the painter ran before the write; painting afterwards would cover it
    // with red.
    EXPECT_EQ(texture.GetPixel(0, 0).b, 1.0f);
    EXPECT_EQ(texture.GetPixel(1, 0).r, 1.0f);
    EXPECT_EQ(paints, 1);
}

} // namespace
