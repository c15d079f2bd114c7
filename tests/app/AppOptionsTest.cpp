#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct BadLine {
    const char* name;
    std::vector<std::string> args;
    const char* error;
};

class AppOptionsRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(AppOptionsRefuses, ABadLineWithOneLineSayingWhy) {
    std::string error;
    EXPECT_FALSE(AppOptions::Parse(GetParam().args, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AppOptionsRefuses,
    ::testing::Values(
        BadLine{"UnknownOption", {"--colour"}, "unknown option '--colour'"},
        BadLine{"MissingValue", {"--headless", "--seed"}, "--seed needs a value"},
        BadLine{"SeedNotANumber", {"--seed", "7x"}, "--seed takes a whole number, not '7x'"},
        BadLine{"NegativeSeed", {"--seed", "-1"}, "--seed takes a whole number, not '-1'"},
        BadLine{
            "FpsOutOfRange", {"--fps", "0"}, "--fps takes a frame rate from 1 to 1000, not '0'"},
        BadLine{"EmptyDataDir", {"--data-dir", ""}, "--data-dir needs a folder"}),
    [](const ::testing::TestParamInfo<BadLine>& testInfo) {
        return std::string(testInfo.param.name);
    });

TEST(AppOptions, ReadsEveryOptionIntoTheRuntimeOptions) {
    std::string error;
    const auto options =
        AppOptions::Parse({"--headless", "--seed", "18446744073709551615", "--data-dir", "/tmp/x",
                           "--fps", "30", "--script", "moves.txt"},
                          error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->scriptPath, "moves.txt");
    const Runtime::Options runtime = options->ToRuntimeOptions();
    EXPECT_EQ(runtime.seed, 18446744073709551615ull);
    EXPECT_EQ(runtime.dataDir, "/tmp/x");
    EXPECT_EQ(runtime.fps, 30);
    EXPECT_EQ(runtime.appName, "blockpuzzle");
    EXPECT_EQ(runtime.storeFileName, "blockpuzzle.db");
}

TEST(AppOptions, UsageNamesEveryOption) {
    EXPECT_EQ(AppOptions::Usage(), "usage: blockpuzzle [--headless] [--seed N] [--data-dir DIR] "
                                   "[--fps N] [--script FILE]");
}

} // namespace
