/*
 * Fixes the results of RoundToInt, Clamp01 and Approximately at their edges. One table of rounding
 * cases is run first in the mode the test starts with and then under three other floating-point
 * rounding modes.
 */
#include "base/MathUtils.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

namespace {

struct RoundCase {
    float value;
    int expected;
};

const RoundCase ROUND_CASES[] = {
    {0.5f, 0},          {1.5f, 2},   {2.5f, 2},   {3.5f, 4},   {-0.5f, 0},
    {-1.5f, -2},        {-2.5f, -2}, {0.999f, 1}, {-1.2f, -1}, {0.49999997f, 0},
    {-0.50000006f, -1}, {0.0f, 0},   {-0.0f, 0},  {7.0f, 7},   {8388609.0f, 8388609},
};

void ExpectAllCases() {
    for (const auto& c : ROUND_CASES) {
        EXPECT_EQ(MathUtils::RoundToInt(c.value), c.expected) << "value " << c.value;
    }
}

} // namespace

TEST(MathUtils, RoundsHalvesToTheEvenNeighbourAndEverythingElseToTheNearest) {
    ExpectAllCases();
}

TEST(MathUtils, RoundsTheSameWhateverTheFloatingPointRoundingMode) {
    // The rounding mode outlives the test, so it is put back below; otherwise later tests would
    // calculate in the last mode set, FE_TOWARDZERO.
    const int saved = std::fegetround();
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        ExpectAllCases();
    }
    std::fesetround(saved);
}

TEST(MathUtils, SaturatesOutOfRangeValuesAndMapsNanToZero) {
    // A plain cast of such a value, or of NaN, to int is undefined behaviour in C++, so these
    // results need explicit handling.
    EXPECT_EQ(MathUtils::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(MathUtils::RoundToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(MathUtils::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathUtils, Clamp01KeepsValuesInsideTheUnitInterval) {
    EXPECT_EQ(MathUtils::Clamp01(-0.1f), 0.0f);
    EXPECT_EQ(MathUtils::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(MathUtils::Clamp01(1.5f), 1.0f);
}

TEST(MathUtils, ApproximatelyToleratesFloatNoiseOnly) {
    EXPECT_TRUE(MathUtils::Approximately(0.1f + 0.2f, 0.3f));
    // Floats near one million are 0.0625 apart, so these two are direct neighbours: the tolerance
    // has to grow with the size of the values.
    EXPECT_TRUE(MathUtils::Approximately(1000000.0f, 1000000.06f));
    EXPECT_FALSE(MathUtils::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(MathUtils::Approximately(0.0f, 1e-5f));
}
