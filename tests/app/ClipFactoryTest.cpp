/*
 * Holds the five generated clips to one set of limits: at most a second long, the same peak level,
 * and ends that start and stop near silence.
 */
#include "app/ClipFactory.h"

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

TEST(ClipFactory, EveryClipIsShortSoftEdgedAndMasteredToOnePeak) {
    const std::shared_ptr<AudioClip> clips[] = {ClipFactory::Drop(), ClipFactory::Line(),
                                                ClipFactory::Return(), ClipFactory::GameOver(),
                                                ClipFactory::Click()};
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->Name());
        const auto& samples = clip->Samples();
        // front() and back() below need at least one sample, so an empty clip ends the test here.
        ASSERT_FALSE(samples.empty());
        EXPECT_LE(clip->Length(), 1.0f);
        int peak = 0;
        for (int16_t sample : samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        EXPECT_NEAR(peak / 32767.0, ClipFactory::PEAK, 0.01);
        // Two clips at once (two lines clear in one frame) stay below full scale.
        EXPECT_LT(2 * peak, 32767);
        // No click at either end.
        EXPECT_EQ(samples.front(), 0);
        // The start must be exactly zero, while the last sample may sit up to 199 steps off, about
        // 0.6% of full scale.
        EXPECT_LT(std::abs(static_cast<int>(samples.back())), 200);
    }
}

} // namespace
