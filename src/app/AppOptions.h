#pragma once

#include "engine/Runtime.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// The command line of `blockpuzzle`, the same for every native front end.
struct AppOptions {
    // What the run does besides playing: print the help or the version and end.
    enum class Request { Play, Help, Version };
    enum class Display { Windowed, Fullscreen };

    Request request = Request::Play;
    bool headless = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    int fps = 60;
    std::string scriptPath;
    // The size the window opens at, in window points; none: the default size.
    std::optional<int> windowWidth;
    std::optional<int> windowHeight;
    Display display = Display::Windowed;

    // Fills `error` with one line and returns nothing on a bad option.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args,
                                           std::string& error);
    // One line naming every option.
    static std::string Usage();
    // The usage line and a line for each option saying what it does.
    static std::string Help();
    static std::string VersionText();

    // What the runtime is started with: the app's own options with these in them.
    Runtime::Options ToRuntimeOptions() const;
    // Opens the script when one was named and reads its first byte; false with one line in
    // `error` when it cannot be read (missing, a folder, a read error).
    bool OpenScript(std::ifstream& script, std::string& error) const;
    // After the driver ran the script: false with one line in `error` when a read failed before
    // the script's end, so the commands after it were never run.
    bool ScriptReadToTheEnd(const std::ifstream& script, std::string& error) const;

    static constexpr int MIN_WINDOW_SIDE = 100;
    static constexpr int MAX_WINDOW_SIDE = 16384;
};
