/*
 * Tests the countdown of TimeOutProgressBar by running frames of chosen lengths and noting the
 * frame number in which its event is raised. Make builds a bar with a filled image and subscribes
 * to the event; Run advances the world and the shared frame counter together. Comparing the whole
 * list of recorded frames catches an event that comes early, late or twice.
 */
#include "game/layout/TimeOutProgressBar.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/widgets/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TimeOutProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    Handle<TimeOutProgressBar> Make(float maxTimeOut) {
        GameObject& object = world.CreateObject("Bar");
        image = world.CreateObject("Fill", &object).AddComponent<Image>();
        image->type = Image::Type::Filled;
        auto bar = object.AddComponent<TimeOutProgressBar>(image, maxTimeOut);
        bar->TimeOut.Subscribe(
            [this](Handle<TimeOutProgressBar>) { timeOutFrames.push_back(frame); });
        return bar;
    }

    void Run(int frames, float deltaTime) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the frame runs, so an event raised in the first frame is recorded as
            // 1.
            ++frame;
            world.RunFrame(deltaTime);
        }
    }

    World world;
    Handle<Image> image;
    std::vector<int> timeOutFrames;
    int frame = 0;
};

TEST_F(TimeOutProgressBarTest, TimesOutOnceWhenTheSummedFrameTimesReachTheFullTime) {
    auto bar = Make(2);

    Run(3, 0.5f);
    EXPECT_FLOAT_EQ(bar->CurrentTimeOut(), 0.5f);
    EXPECT_FLOAT_EQ(bar->Normalized(), 0.25f);
    EXPECT_TRUE(timeOutFrames.empty());

    // The fourth frame completes 4 × 0.5 = 2 s. The bar then deactivates its object, so the two
    // further frames raise nothing.
    Run(3, 0.5f);
    EXPECT_EQ(timeOutFrames, std::vector<int>{4});
    EXPECT_FALSE(bar->Object().ActiveSelf());
    EXPECT_EQ(bar->CurrentTimeOut(), 0);
    EXPECT_EQ(bar->Normalized(), 0);
}

// Frame times that are not exact binary fractions: the countdown ends in the frame in which
// their sum reaches the full time, not a frame later through rounding.
TEST_F(TimeOutProgressBarTest, TimesOutInTheFrameThatCompletesTheTimeAtCommonFrameRates) {
    struct Case {
        float seconds;
        int fps;
    };
    for (const Case c : {Case{2, 60}, Case{2, 50}, Case{3, 30}, Case{1, 144}, Case{5, 120}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.fps));
        timeOutFrames.clear();
        frame = 0;
        Make(c.seconds);
        const int expected = static_cast<int>(c.seconds) * c.fps;
        // For 2 s at 60 fps, 119 frames must pass quietly. The two that follow must yield exactly
        // one event, at 120, so a late or repeated one shows up.
        Run(expected - 1, 1.0f / static_cast<float>(c.fps));
        EXPECT_TRUE(timeOutFrames.empty());
        Run(2, 1.0f / static_cast<float>(c.fps));
        EXPECT_EQ(timeOutFrames, std::vector<int>{expected});
    }
}

TEST_F(TimeOutProgressBarTest, RestartsTheFullTimeWhenEnabledAgain) {
    auto bar = Make(2);
    Run(4, 0.5f);
    ASSERT_EQ(timeOutFrames.size(), 1u);

    // Activation alone refills the countdown, before a frame has run. The next event then comes
    // four frames later, at 8.
    bar->Object().SetActive(true);
    EXPECT_EQ(bar->CurrentTimeOut(), 2);
    Run(3, 0.5f);
    EXPECT_EQ(timeOutFrames.size(), 1u);
    Run(1, 0.5f);
    EXPECT_EQ(timeOutFrames, (std::vector<int>{4, 8}));
}

TEST_F(TimeOutProgressBarTest, TimesOutInTheFirstFrameWithAFullTimeOfZero) {
    auto bar = Make(0);
    Run(1, 0.5f);
    EXPECT_EQ(timeOutFrames, std::vector<int>{1});
    // With a full time of zero the fraction must read 0, not the NaN that 0 / 0 would give.
    EXPECT_EQ(bar->Normalized(), 0);
}

TEST_F(TimeOutProgressBarTest, ClampsTheWrittenFraction) {
    auto bar = Make(2);
    for (const auto& [written, read] :
         std::vector<std::pair<float, float>>{{1.5f, 1}, {-0.2f, 0}, {0.4f, 0.4f}}) {
        // Values outside 0 to 1 are cut to the nearer end; those inside read back unchanged.
        bar->SetNormalized(written);
        EXPECT_EQ(bar->Normalized(), read);
    }
}

} // namespace
