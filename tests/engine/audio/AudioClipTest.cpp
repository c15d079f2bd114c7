/*
 * Checks that a clip calls its renderer at the first use of its samples, keeps the result, and
 * refuses one of the wrong size.
 */
#include "engine/audio/AudioClip.h"
#include "engine/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(AudioClip, RendersOnceAtFirstUseAndKnowsItsLengthBefore) {
    int renders = 0;
    const AudioClip clip("tone", 4, 8, [&renders] {
        ++renders;
        return std::vector<int16_t>{1, 2, 3, 4};
    });
    // The length comes from the declared numbers alone: 4 samples at 8 a second last 0.5 seconds.
    EXPECT_FLOAT_EQ(clip.Length(), 0.5f);
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(clip.Samples(), (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(clip.Samples().size(), 4u);
    EXPECT_EQ(renders, 1);
}

TEST(AudioClip, ARendererBreakingItsCountIsMisuseEveryTime) {
    const AudioClip clip("short", 4, 8, [] { return std::vector<int16_t>{1}; });
    EXPECT_THROW(clip.Samples(), InvalidOperationException);
    EXPECT_THROW(clip.Samples(), InvalidOperationException);
}

} // namespace
