#include "AppSession.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Once it answers, a headless game has loaded all it will: none of the window's libraries
// (SDL and its mixer, image and font loaders) may be in the process.
TEST(ProgramStart, AHeadlessRunMapsNoWindowLibrary) {
    TempFolder data("bp-start");
    ProcessSession session(data.Path().string(), 1);
    ASSERT_TRUE(session.State().contains("scene"));
    std::ifstream maps("/proc/" + std::to_string(session.Pid()) + "/maps");
    ASSERT_TRUE(maps.is_open());
    int mapped = 0;
    for (std::string line; std::getline(maps, line); ++mapped)
        EXPECT_EQ(line.find("libSDL2"), std::string::npos) << line;
    EXPECT_GT(mapped, 0);
}

#ifdef BP_HAVE_WINDOW
// The windowed game is a program beside this one; alone in a folder, the game says what is
// missing and fails rather than starting something else.
TEST(ProgramStart, AWindowedRunWithoutTheWindowProgramBesideItFailsWithTheReason) {
    TempFolder folder("bp-alone");
    const std::filesystem::path alone = folder / "blockpuzzle";
    std::filesystem::copy_file(BP_BINARY, alone);
    // The game looks for its assets beside itself first.
    const std::filesystem::path built = std::filesystem::path(BP_BINARY).parent_path();
    std::filesystem::create_directory_symlink(std::filesystem::canonical(built / "assets"),
                                              folder / "assets");
    const std::string command =
        alone.string() + " --data-dir " + (folder / "data").string() + " --script /dev/null 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find((folder / "blockpuzzle-window").string()), std::string::npos) << output;
}
#endif

} // namespace
