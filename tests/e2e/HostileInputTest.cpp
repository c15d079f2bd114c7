#include "AppSession.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

using nlohmann::json;

namespace {

constexpr int SEED = 3;

bool IsFinitePoint(const json& point) {
    return point.is_array() && point.size() == 2 && point[0].is_number() && point[1].is_number() &&
           std::isfinite(point[0].get<double>()) && std::isfinite(point[1].get<double>());
}

std::string PointCommand(const char* verb, double x, double y) {
    return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y);
}

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

// The built game run headless on `script` with a fresh data folder, to its end.
Finished RunScript(const std::string& script) {
    DataDir data;
    const std::filesystem::path err = data.Path() + ".stderr";
    const std::string command = std::string(BP_BINARY) + " --headless --seed 1 --data-dir " +
                                data.Path() + " --script " + script + " 2>" + err.string();
    Finished finished;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return finished;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        finished.out.append(buffer, got);
    const int status = ::pclose(pipe);
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(err);
    finished.err.assign(std::istreambuf_iterator<char>(errors), {});
    std::filesystem::remove(err);
    return finished;
}

// A drag to a point far off the world, or one whose screen position overflows, ends with the
// shape back in its slot, never at a position that is not a number.
TEST(HostileInput, ADragToAHugeCoordinateEndsWithTheShapeBackInItsSlot) {
    for (const char* far : {"1e38 1e38", "-1e38 3e38", "3e37 -5", "0 -1e38"}) {
        SCOPED_TRACE(far);
        DataDir data;
        InProcessSession app(data.Path(), SEED);
        const json ready = OpenGame(app);
        ASSERT_EQ(ready["ready"], true);
        const json center = ready["tray"][0]["center"];
        app.Send(PointCommand("press", center[0].get<double>(), center[1].get<double>()));
        const json moved = app.Send(std::string("move ") + far).state;
        EXPECT_TRUE(IsFinitePoint(moved["tray"][0]["origin"])) << moved["tray"].dump();
        app.Send(std::string("release ") + far);
        const json settled = app.Send("settle").state;
        EXPECT_FALSE(settled["dragging"].get<bool>());
        EXPECT_EQ(settled["tray"][0]["center"], center);
        EXPECT_EQ(settled["ready"], true);
    }
}

// A restart from the more panel reloads the scene behind the loading screen; a `place` at any
// frame of it answers whether the shape was placed, never an error.
TEST(HostileInput, PlaceDuringARestartAnswersPlacedTrueOrFalse) {
    int answeredFalse = 0;
    for (int frames = 0; frames <= 24; ++frames) {
        SCOPED_TRACE(frames);
        DataDir data;
        InProcessSession app(data.Path(), SEED);
        ASSERT_EQ(OpenGame(app)["ready"], true);
        app.Send("click MoreButton");
        app.Send("settle");
        ASSERT_FALSE(app.Send("click MoreRestartButton").state.contains("error"));
        app.Send("frames " + std::to_string(frames));
        const auto reply = app.Send("place 1 3 3");
        ASSERT_EQ(reply.output.size(), 1u);
        ASSERT_TRUE(reply.output[0].contains("placed")) << reply.output[0].dump();
        answeredFalse += reply.output[0]["placed"] == false ? 1 : 0;
        EXPECT_EQ(OpenGame(app)["ready"], true);
    }
    // Some of those frames fall while the old game is going away.
    EXPECT_GT(answeredFalse, 0);
}

// Random bytes in a script file, lines of them mixed with commands: the driver answers every
// line that is not blank or a comment with one JSON line and exits 0 at the end.
TEST(HostileInput, AScriptOfRandomBytesGetsJsonAnswersAndExitsZero) {
    const std::filesystem::path script = std::filesystem::temp_directory_path() /
                                         ("bp-bytes-" + std::to_string(::getpid()) + ".txt");
    {
        std::mt19937 random(7);
        std::ofstream out(script, std::ios::binary);
        out << "frames 5\n";
        for (int line = 0; line < 200; ++line) {
            const int length = static_cast<int>(random() % 40);
            for (int i = 0; i < length; ++i) {
                const auto byte = static_cast<char>(random() % 256);
                out.put(byte == '\n' ? '\x80' : byte);
            }
            out << (line % 3 == 0 ? "\nstate\n" : "\n");
        }
    }
    const Finished run = RunScript(script.string());
    std::filesystem::remove(script);
    EXPECT_EQ(run.status, 0);
    int states = 0;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const json answer = json::parse(line, nullptr, false);
        ASSERT_FALSE(answer.is_discarded()) << line;
        states += answer.contains("scene") ? 1 : 0;
    }
    EXPECT_GE(states, 60);
}

// A script that cannot be read, whether it does not open or fails on its first read (a folder
// opens on Linux; the process's own memory file fails at offset 0), runs no game: one line on
// standard error and exit 2.
TEST(HostileInput, AScriptThatCannotBeReadExitsTwoWithOneLine) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bp-script-folder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const std::string& script :
         {folder.string(), (folder / "missing.txt").string(), std::string("/proc/self/mem")}) {
        SCOPED_TRACE(script);
        const Finished run = RunScript(script);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(script), std::string::npos) << run.err;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
