#include "app/AppOptions.h"

#include <charconv>

namespace {
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}
} // namespace

const char* AppOptions::Usage() {
    return "usage: blockpuzzle [--headless] [--seed N] [--data-dir DIR] [--fps N] [--script FILE]";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--seed") {
            const std::string* text = value("--seed");
            uint64_t seed = 0;
            if (!text)
                return std::nullopt;
            if (!ParseNumber(*text, seed)) {
                error = "--seed takes a whole number, not '" + *text + "'";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--data-dir") {
            const std::string* text = value("--data-dir");
            if (!text)
                return std::nullopt;
            if (text->empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            options.dataDir = *text;
        } else if (arg == "--fps") {
            const std::string* text = value("--fps");
            int fps = 0;
            if (!text)
                return std::nullopt;
            if (!ParseNumber(*text, fps) || fps < 1 || fps > 1000) {
                error = "--fps takes a frame rate from 1 to 1000, not '" + *text + "'";
                return std::nullopt;
            }
            options.fps = fps;
        } else if (arg == "--script") {
            const std::string* text = value("--script");
            if (!text)
                return std::nullopt;
            options.scriptPath = *text;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return options;
}
