/*
 * Checks FramePacer against a table of clock readings. For each row a fresh pacer is built with
 * one policy for early calls, the readings go through Next in order, and the result is compared
 * with the expected delta, where an empty optional means the call runs no frame. A row has to be
 * read from left to right, because an expected delta depends on the readings before it.
 */
#include "engine/FramePacer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct PacingCase {
    const char* name;
    FramePacer::EarlyCalls earlyCalls;
    // Frames a second; 0 means no rate is given, and the pacer is then expected to use 60.
    int targetFrameRate;
    // Clock readings in seconds, one a platform call.
    std::vector<double> calls;
    // What each call runs: a frame's delta time, or none.
    std::vector<std::optional<float>> deltas;
};

class FramePacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacing, GivesEachCallItsDeltaTime) {
    const PacingCase& c = GetParam();
    FramePacer pacer(c.earlyCalls);
    // The lists run in parallel, so a row of unequal lengths must stop here before the loop
    // indexes past the shorter one.
    ASSERT_EQ(c.calls.size(), c.deltas.size());
    for (size_t i = 0; i < c.calls.size(); ++i) {
        const std::optional<float> delta = pacer.Next(c.calls[i], c.targetFrameRate);
        // This check is fatal because the comparison below dereferences the expected value
        // whenever the pacer returned one.
        ASSERT_EQ(delta.has_value(), c.deltas[i].has_value()) << "call " << i;
        if (delta) {
            EXPECT_NEAR(*delta, *c.deltas[i], 1e-6) << "call " << i;
        }
    }
}

constexpr auto RUN = FramePacer::EarlyCalls::Run;
constexpr auto SKIP = FramePacer::EarlyCalls::Skip;

// After a stall or a backward step the new reading becomes the base: 1.0 to 4.0 is cut to 0.1, and
// 4.01 then yields 0.01 rather than the time cut off.
INSTANTIATE_TEST_SUITE_P(
    Clocks, FramePacing,
    ::testing::Values(
        PacingCase{"FirstFrameTakesOnePeriod", RUN, 50, {100.0}, {0.02f}},
        PacingCase{"NoRateMeansSixtyFramesASecond", RUN, 0, {5.0, 5.01}, {1.0f / 60, 0.01f}},
        PacingCase{"LaterFramesTakeTheTimeSinceTheLast",
                   RUN,
                   60,
                   {1.0, 1.02, 1.05},
                   {1.0f / 60, 0.02f, 0.03f}},
        PacingCase{
            "AStallIsCutToTheLongestStep", RUN, 60, {1.0, 4.0, 4.01}, {1.0f / 60, 0.1f, 0.01f}},
        PacingCase{
            "AClockGoingBackRunsNoTime", RUN, 60, {2.0, 1.5, 1.51}, {1.0f / 60, 0.0f, 0.01f}},
        PacingCase{"RunningEveryCallRunsEarlyOnes", RUN, 60, {1.0, 1.001}, {1.0f / 60, 0.001f}},
        // A 120 Hz display at a target of 60: every other call runs, with both calls' time.
        PacingCase{"SkippingDropsEarlyCallsAndKeepsTheirTime",
                   SKIP,
                   60,
                   {1.0, 1.0 + 1.0 / 120, 1.0 + 2.0 / 120, 1.0 + 3.0 / 120, 1.0 + 4.0 / 120},
                   {1.0f / 60, std::nullopt, 1.0f / 60, std::nullopt, 1.0f / 60}},
        PacingCase{"SkippingRunsACallPastEightTenthsOfThePeriod",
                   SKIP,
                   60,
                   {1.0, 1.0 + 0.79 / 60, 1.0 + 0.81 / 60},
                   {1.0f / 60, std::nullopt, 0.81f / 60}}),
    [](const ::testing::TestParamInfo<PacingCase>& testInfo) {
        // GoogleTest accepts letters, digits and underscores in these names and needs them to be
        // unique within the suite.
        return std::string(testInfo.param.name);
    });

} // namespace
