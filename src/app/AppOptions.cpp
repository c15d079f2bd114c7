/*
 * Turns the words of the command line into an AppOptions, and that into the options the runtime
 * starts with. One table drives both the parsing and the help text: Parse finds a word's row and
 * lets the row's reader store the value, while Usage and Help print the same rows. The first bad
 * word stops the parsing with a one-line error. For a script, OpenScript belongs before the game
 * starts and ScriptReadToTheEnd after the driver has run it.
 */
#include "app/AppOptions.h"

#include "app/App.h"
#include "app/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
// One option of the command line. `value` names its argument (none for a flag), `help` says
// what it does; `read` stores it, or fills `error` and returns false.
struct Option {
    const char* name;
    // Null when the option has no second spelling.
    const char* alias;
    // Also decides the parsing: when it is set, Parse takes the next word as the argument; when it
    // is null, the reader gets an empty string.
    const char* value;
    const char* help;
    bool (*read)(AppOptions& options, const std::string& value, std::string& error);
};

// Splits at the first 'x', so "540x960" gives 540 and 960. The options change only when both sides
// parse and are in range; a failure leaves the default size in place.
bool ReadWindowSize(AppOptions& options, const std::string& value, std::string& error) {
    const size_t cross = value.find('x');
    int width = 0, height = 0;
    // The test for npos has to come first: npos + 1 wraps to 0, and the second substr would then
    // return the whole text.
    const bool parsed = cross != std::string::npos &&
                        NumberText::ParseWhole(value.substr(0, cross), width) &&
                        NumberText::ParseWhole(value.substr(cross + 1), height);
    auto inRange = [](int side) {
        return side >= AppOptions::MIN_WINDOW_SIDE && side <= AppOptions::MAX_WINDOW_SIDE;
    };
    if (!parsed || !inRange(width) || !inRange(height)) {
        error = "--window takes WIDTHxHEIGHT, each from " +
                std::to_string(AppOptions::MIN_WINDOW_SIDE) + " to " +
                std::to_string(AppOptions::MAX_WINDOW_SIDE) + ", not '" + value + "'";
        return false;
    }
    options.windowWidth = width;
    options.windowHeight = height;
    return true;
}

// The order here is the order in the usage line and the help. Readers overwrite what is stored, so
// of a repeated option the last one counts, as it does between --version and --help.
const Option OPTIONS[] = {
    {"--headless", nullptr, nullptr, "play without a window: driver commands on standard input",
     [](AppOptions& options, const std::string&, std::string&) {
         options.headless = true;
         return true;
     }},
    {"--seed", nullptr, "N", "seed the shared random generator (default: from entropy)",
     [](AppOptions& options, const std::string& value, std::string& error) {
         uint64_t seed = 0;
         // Parsed into a local first, so the seed stays unset unless a valid number was given; 0
         // is a seed like any other.
         if (!NumberText::ParseWhole(value, seed)) {
             error = "--seed takes a whole number, not '" + value + "'";
             return false;
         }
         options.seed = seed;
         return true;
     }},
    {"--data-dir", nullptr, "DIR",
     "keep the saved game and settings in DIR (default: $XDG_DATA_HOME/blockpuzzle)",
     [](AppOptions& options, const std::string& value, std::string& error) {
         // An empty string is what dataDir holds when the option was not given, so it cannot stand
         // for a folder.
         if (value.empty()) {
             error = "--data-dir needs a folder";
             return false;
         }
         options.dataDir = value;
         return true;
     }},
    {"--fps", nullptr, "N", "frames of game time a second with --script or --headless (60)",
     [](AppOptions& options, const std::string& value, std::string& error) {
         int fps = 0;
         if (!NumberText::ParseWhole(value, fps) || fps < 1 || fps > 1000) {
             error = "--fps takes a frame rate from 1 to 1000, not '" + value + "'";
             return false;
         }
         options.fps = fps;
         return true;
     }},
    {"--script", nullptr, "FILE", "read driver commands from FILE instead of standard input",
     [](AppOptions& options, const std::string& value, std::string&) {
         options.scriptPath = value;
         return true;
     }},
    {"--window", nullptr, "WxH", "open the window W by H points large (default 540x960)",
     ReadWindowSize},
    {"--fullscreen", nullptr, nullptr, "start full screen; F11 switches between the two",
     [](AppOptions& options, const std::string&, std::string&) {
         options.display = AppOptions::Display::Fullscreen;
         return true;
     }},
    {"--version", nullptr, nullptr, "print the version and end",
     [](AppOptions& options, const std::string&, std::string&) {
         options.request = AppOptions::Request::Version;
         return true;
     }},
    {"--help", "-h", nullptr, "print this help and end",
     [](AppOptions& options, const std::string&, std::string&) {
         options.request = AppOptions::Request::Help;
         return true;
     }},
};

// Compares whole words, so "--fps=30" is not found; the value has to be a word of its own. The
// pointer leads into the static table and stays valid for the whole run.
const Option* Find(const std::string& word) {
    for (const Option& option : OPTIONS)
        if (word == option.name || (option.alias && word == option.alias))
            return &option;
    return nullptr;
}

// Gives "-h, --help" or "--seed N", the left column of the help.
std::string Synopsis(const Option& option) {
    std::string text = option.alias ? std::string(option.alias) + ", " : std::string();
    text += option.name;
    if (option.value)
        text += std::string(" ") + option.value;
    return text;
}
} // namespace

std::string AppOptions::Usage() {
    std::string usage = "usage: blockpuzzle";
    for (const Option& option : OPTIONS) {
        usage += std::string(" [") + option.name;
        if (option.value)
            usage += std::string(" ") + option.value;
        usage += "]";
    }
    return usage;
}

std::string AppOptions::Help() {
    // The widest synopsis is measured first so that the descriptions line up. It is "--data-dir
    // DIR" with 14 characters, so "--seed N" with 8 is followed by 14 - 8 + 2 = 8 spaces.
    size_t width = 0;
    for (const Option& option : OPTIONS)
        width = std::max(width, Synopsis(option).size());
    std::string help = Usage() + "\n\nBlock Puzzle: drop the tray's shapes onto the board and "
                                 "clear full rows and columns.\n\n";
    for (const Option& option : OPTIONS) {
        const std::string synopsis = Synopsis(option);
        help +=
            "  " + synopsis + std::string(width - synopsis.size() + 2, ' ') + option.help + "\n";
    }
    return help;
}

std::string AppOptions::VersionText() {
    return std::string(App::NAME) + " " + App::VERSION;
}

// Expects the arguments without the program's name, since the first word is already looked up as
// an option. An empty list gives the defaults.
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
            // Steps past the value, so the loop does not look it up as an option. It is taken as
            // it stands, even when it begins with dashes; judging it is left to the reader.
            value = args[++i];
        }
        // The reader has already filled the error.
        if (!option->read(options, value, error))
            return std::nullopt;
    }
    return options;
}

Runtime::Options AppOptions::ToRuntimeOptions() const {
    // Starts from the app's own options, so the store file and the keys kept highest stay as set
    // there. The window, script and headless choices are not passed on here.
    Runtime::Options options = App::RuntimeOptions();
    options.seed = seed;
    options.dataDir = dataDir;
    options.fps = fps;
    options.assetDir = App::FindAssets();
    return options;
}

bool AppOptions::OpenScript(std::ifstream& script, std::string& error) const {
    // No script named is a success, and the stream stays closed.
    if (scriptPath.empty())
        return true;
    // Cleared so that the message below cannot give the reason of some earlier, unrelated failure.
    errno = 0;
    script.open(scriptPath);
    // A folder, and some files, open but fail on the first read: that read is made here, before
    // the game starts, so they fail as a missing file does. A pipe or a terminal is not read
    // ahead: its first byte comes when its writer sends it, and a writer may wait for the game's
    // window first.
    std::error_code statusError;
    // Follows links, so a link to a pipe counts as a pipe. A missing file gives a type that is not
    // a stream and is caught by the open test below.
    const std::filesystem::file_type type = std::filesystem::status(scriptPath, statusError).type();
    const bool stream = type == std::filesystem::file_type::fifo ||
                        type == std::filesystem::file_type::character ||
                        type == std::filesystem::file_type::socket;
    // Looks at the first byte without taking it, so the driver still reads the script from its
    // start. An empty file only sets the end-of-file state, not bad, and is accepted.
    if (script && !stream)
        script.peek();
    if (!script.is_open() || script.bad()) {
        // The system's reason is added only when a call left one in errno.
        error = "cannot read the script " + scriptPath +
                (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

bool AppOptions::ScriptReadToTheEnd(const std::ifstream& script, std::string& error) const {
    // Reaching the end normally sets the eof and fail states; only bad marks a read that broke
    // off, so fail alone is no error here.
    if (scriptPath.empty() || !script.bad())
        return true;
    error = "reading the script " + scriptPath + " failed before its end";
    return false;
}
