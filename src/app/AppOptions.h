#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line of `blockpuzzle`.
struct AppOptions {
    bool headless = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    int fps = 60;
    std::string scriptPath;
    bool help = false;

    // Fills `error` and returns nothing on a bad option.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args,
                                           std::string& error);
    static const char* Usage();
};
