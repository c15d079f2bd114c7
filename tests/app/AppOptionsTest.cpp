/*
 * Checks how command lines become options, what the help text lists and how a script is opened.
 * Refused lines come from a table of BadLine rows run through one parameterised test, while
 * accepted lines are parsed and compared field by field. The help test feeds its options back to
 * the parser, so the text and the parser are held together. The pipe test uses a second thread and
 * two atomic flags to prove an order of events.
 */
#include "app/AppOptions.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// One refused command line. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores; args leaves out the program name.
struct BadLine {
    const char* name;
    std::vector<std::string> args;
    const char* error;
};

class AppOptionsRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(AppOptionsRefuses, ABadLineWithOneLineSayingWhy) {
    std::string error;
    EXPECT_FALSE(AppOptions::Parse(GetParam().args, error));
    // Compares the whole message, so a change of wording in the parser needs the same change in
    // the table.
    EXPECT_EQ(error, GetParam().error);
}

// The values sit at the edges of the rules: "7x" starts with a valid number, "-1" must not wrap
// round to a huge unsigned seed, and 99 is one below the smallest window side.
INSTANTIATE_TEST_SUITE_P(
    Lines, AppOptionsRefuses,
    ::testing::Values(
        BadLine{"UnknownOption", {"--colour"}, "unknown option '--colour'"},
        BadLine{"MissingValue", {"--headless", "--seed"}, "--seed needs a value"},
        BadLine{"SeedNotANumber", {"--seed", "7x"}, "--seed takes a whole number, not '7x'"},
        BadLine{"NegativeSeed", {"--seed", "-1"}, "--seed takes a whole number, not '-1'"},
        BadLine{
            "FpsOutOfRange", {"--fps", "0"}, "--fps takes a frame rate from 1 to 1000, not '0'"},
        BadLine{"EmptyDataDir", {"--data-dir", ""}, "--data-dir needs a folder"},
        BadLine{"WindowWithoutHeight",
                {"--window", "600"},
                "--window takes WIDTHxHEIGHT, each from 100 to 16384, not '600'"},
        BadLine{"WindowTooSmall",
                {"--window", "99x800"},
                "--window takes WIDTHxHEIGHT, each from 100 to 16384, not '99x800'"},
        BadLine{"WindowNotNumbers",
                {"--window", "wide"},
                "--window takes WIDTHxHEIGHT, each from 100 to 16384, not 'wide'"},
        BadLine{"WindowMissing", {"--window"}, "--window needs a value"}),
    [](const ::testing::TestParamInfo<BadLine>& testInfo) {
        // Replaces the default numeric suffix, so a failure names its row, such as NegativeSeed.
        return std::string(testInfo.param.name);
    });

TEST(AppOptions, ReadsEveryOptionIntoTheRuntimeOptions) {
    std::string error;
    // The seed is 2^64 - 1, the largest unsigned 64-bit value, so parsing through a signed or
    // narrower type would show up.
    const auto options =
        AppOptions::Parse({"--headless", "--seed", "18446744073709551615", "--data-dir", "/tmp/x",
                           "--fps", "30", "--script", "moves.txt"},
                          error);
    // ASSERT, not EXPECT: the lines below dereference the result, so the test must stop here if
    // parsing failed.
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->scriptPath, "moves.txt");
    const Runtime::Options runtime = options->ToRuntimeOptions();
    EXPECT_EQ(runtime.seed, 18446744073709551615ull);
    EXPECT_EQ(runtime.dataDir, "/tmp/x");
    EXPECT_EQ(runtime.fps, 30);
    // These two names are not on the command line; the conversion to runtime options supplies
    // them.
    EXPECT_EQ(runtime.appName, "blockpuzzle");
    EXPECT_EQ(runtime.storeFileName, "blockpuzzle.db");
}

TEST(AppOptions, ReadsTheWindowSizeAndFullScreen) {
    std::string error;
    const auto options = AppOptions::Parse({"--window", "720x1280", "--fullscreen"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->windowWidth, 720);
    EXPECT_EQ(options->windowHeight, 1280);
    EXPECT_EQ(options->display, AppOptions::Display::Fullscreen);
    EXPECT_EQ(options->request, AppOptions::Request::Play);
    // An empty line is valid and shows the defaults: no window width set, and windowed display.
    const auto plain = AppOptions::Parse({}, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->windowWidth);
    EXPECT_EQ(plain->display, AppOptions::Display::Windowed);
}

TEST(AppOptions, HelpAndVersionAreRequestsThatEndTheRun) {
    std::string error;
    EXPECT_EQ(AppOptions::Parse({"--version"}, error)->request, AppOptions::Request::Version);
    EXPECT_EQ(AppOptions::Parse({"-h"}, error)->request, AppOptions::Request::Help);
    EXPECT_EQ(AppOptions::VersionText(), std::string("blockpuzzle ") + BP_VERSION);
}

// The help has a line for every option the parser takes, with what it does.
TEST(AppOptions, HelpListsEveryOption) {
    const std::string help = AppOptions::Help();
    // Pairs the synopsis as the help prints it with a line the parser has to accept. A new option
    // needs a row here.
    const std::pair<const char*, std::vector<std::string>> options[] = {
        {"--headless", {"--headless"}},
        {"--seed N", {"--seed", "7"}},
        {"--data-dir DIR", {"--data-dir", "/tmp"}},
        {"--fps N", {"--fps", "30"}},
        {"--script FILE", {"--script", "moves.txt"}},
        {"--window WxH", {"--window", "540x960"}},
        {"--fullscreen", {"--fullscreen"}},
        {"--version", {"--version"}},
        {"-h, --help", {"--help"}},
    };
    for (const auto& [synopsis, args] : options) {
        // The newline and indent tie the match to the start of a line, and the two spaces after it
        // to the end of the synopsis, so a mention inside another option's description does not
        // count.
        EXPECT_NE(help.find(std::string("\n  ") + synopsis + "  "), std::string::npos) << synopsis;
        std::string error;
        EXPECT_TRUE(AppOptions::Parse(args, error)) << synopsis << ": " << error;
    }
    // Nine options and four other lines make 13 newlines. This catches an option that is in the
    // help but not in the table.
    EXPECT_EQ(static_cast<size_t>(std::count(help.begin(), help.end(), '\n')),
              4 + std::size(options));
}

// The window tests write their script through a pipe only once the window is up, so opening a
// pipe must not wait for its first byte. The writer sends after the open returned, or after a
// generous limit, so an open that reads ahead fails the test instead of hanging it.
TEST(AppOptions, AScriptPipeOpensBeforeItsWriterSendsAnything) {
    // The process id keeps test processes running at the same time from sharing a pipe.
    const std::filesystem::path pipe =
        std::filesystem::temp_directory_path() / ("bp-script-pipe-" + std::to_string(::getpid()));
    // A leftover pipe of the same name would make mkfifo fail.
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::atomic<bool> opened{false};
    std::atomic<bool> sent{false};
    // Opening a pipe for writing blocks until a reader opens it, and the reverse, so the two ends
    // need separate threads.
    std::thread writer([&] {
        const int fd = ::open(pipe.c_str(), O_WRONLY);
        // Waits at most 1000 times 10 ms, about 10 seconds, before sending anyway.
        for (int i = 0; i < 1000 && !opened; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Set before the write, so while it is still false no byte can have gone out.
        sent = true;
        const char line[] = "quit\n";
        // The array holds six bytes with its terminating null; only the five of the text are sent.
        EXPECT_EQ(::write(fd, line, sizeof line - 1), static_cast<ssize_t>(sizeof line - 1));
        ::close(fd);
    });
    AppOptions options;
    options.scriptPath = pipe.string();
    std::ifstream script;
    std::string error;
    const bool openedWell = options.OpenScript(script, error);
    // Must be read before opened is set, because the writer may send as soon as it sees that flag.
    const bool beforeAnyByte = !sent;
    opened = true;
    // Joined before the checks on the content: by then the line is in the pipe and the writing end
    // is closed, so reading cannot wait for more.
    writer.join();
    EXPECT_TRUE(openedWell) << error;
    EXPECT_TRUE(beforeAnyByte);
    std::string line;
    EXPECT_TRUE(std::getline(script, line));
    EXPECT_EQ(line, "quit");
    std::filesystem::remove(pipe);
}

} // namespace
