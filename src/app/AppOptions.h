#pragma once

#include "engine/Runtime.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// The command line of `blockpuzzle`, the same for every native front end.
struct AppOptions {
    bool headless = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    int fps = 60;
    std::string scriptPath;
    bool help = false;

    // Fills `error` with one line and returns nothing on a bad option.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args,
                                           std::string& error);
    static std::string Usage();

    // What the runtime is started with: the app's own options with these in them.
    Runtime::Options ToRuntimeOptions() const;
    // Opens the script when one was named and reads its first byte; false with one line in
    // `error` when it cannot be read (missing, a folder, a read error).
    bool OpenScript(std::ifstream& script, std::string& error) const;
    // After the driver ran the script: false with one line in `error` when a read failed before
    // the script's end, so the commands after it were never run.
    bool ScriptReadToTheEnd(const std::ifstream& script, std::string& error) const;
};
