#include "app/AppOptions.h"

#include "app/App.h"
#include "app/NumberText.h"

#include <cerrno>
#include <cstring>

namespace {
// One option of the command line. `value` names its argument (none for a flag); `read` stores
// it, or fills `error` and returns false.
struct Option {
    const char* name;
    const char* alias;
    const char* value;
    bool (*read)(AppOptions& options, const std::string& value, std::string& error);
};

const Option OPTIONS[] = {
    {"--headless", nullptr, nullptr,
     [](AppOptions& options, const std::string&, std::string&) {
         options.headless = true;
         return true;
     }},
    {"--seed", nullptr, "N",
     [](AppOptions& options, const std::string& value, std::string& error) {
         uint64_t seed = 0;
         if (!NumberText::ParseWhole(value, seed)) {
             error = "--seed takes a whole number, not '" + value + "'";
             return false;
         }
         options.seed = seed;
         return true;
     }},
    {"--data-dir", nullptr, "DIR",
     [](AppOptions& options, const std::string& value, std::string& error) {
         if (value.empty()) {
             error = "--data-dir needs a folder";
             return false;
         }
         options.dataDir = value;
         return true;
     }},
    {"--fps", nullptr, "N",
     [](AppOptions& options, const std::string& value, std::string& error) {
         int fps = 0;
         if (!NumberText::ParseWhole(value, fps) || fps < 1 || fps > 1000) {
             error = "--fps takes a frame rate from 1 to 1000, not '" + value + "'";
             return false;
         }
         options.fps = fps;
         return true;
     }},
    {"--script", nullptr, "FILE",
     [](AppOptions& options, const std::string& value, std::string&) {
         options.scriptPath = value;
         return true;
     }},
    {"--help", "-h", nullptr,
     [](AppOptions& options, const std::string&, std::string&) {
         options.help = true;
         return true;
     }},
};

const Option* Find(const std::string& word) {
    for (const Option& option : OPTIONS)
        if (word == option.name || (option.alias && word == option.alias))
            return &option;
    return nullptr;
}
} // namespace

std::string AppOptions::Usage() {
    std::string usage = "usage: blockpuzzle";
    for (const Option& option : OPTIONS) {
        if (std::string(option.name) == "--help")
            continue;
        usage += std::string(" [") + option.name;
        if (option.value)
            usage += std::string(" ") + option.value;
        usage += "]";
    }
    return usage;
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const Option* option = Find(args[i]);
        if (!option) {
            error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
        std::string value;
        if (option->value) {
            if (i + 1 >= args.size()) {
                error = std::string(option->name) + " needs a value";
                return std::nullopt;
            }
            value = args[++i];
        }
        if (!option->read(options, value, error))
            return std::nullopt;
    }
    return options;
}

Runtime::Options AppOptions::ToRuntimeOptions() const {
    Runtime::Options options = App::RuntimeOptions();
    options.seed = seed;
    options.dataDir = dataDir;
    options.fps = fps;
    return options;
}

bool AppOptions::OpenScript(std::ifstream& script, std::string& error) const {
    if (scriptPath.empty())
        return true;
    errno = 0;
    script.open(scriptPath);
    // A folder, and some files, open but fail on the first read: that read is made here, before
    // the game starts, so they fail as a missing file does.
    if (script)
        script.peek();
    if (!script.is_open() || script.bad()) {
        error = "cannot read the script " + scriptPath +
                (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

bool AppOptions::ScriptReadToTheEnd(const std::ifstream& script, std::string& error) const {
    if (scriptPath.empty() || !script.bad())
        return true;
    error = "reading the script " + scriptPath + " failed before its end";
    return false;
}
