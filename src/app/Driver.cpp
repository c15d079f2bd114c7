/*
 * Turns text lines into calls of registered handlers and prints their answers as JSON, one object
 * a line. The constructor fills the command and field tables with the engine's own entries, so a
 * later registration under the same name replaces one of those. Each line goes from Run through
 * Execute, which splits it, looks up the first word and passes the rest as arguments. A handler
 * fails by returning false with a message or by throwing, and Execute prints an error line and
 * carries on with the next command. State calls the field functions afresh at every request, so
 * its values are those of that moment.
 */
#include "app/Driver.h"

#include "app/NumberText.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string_view>

namespace {
// Halves round away from zero. With 3 digits, 1.23456 becomes 1234.56, then 1235, then 1.235.
double Rounded(double value, double digits) {
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}
} // namespace

Driver::Driver(Runtime& runtime, std::ostream& out) : _runtime(runtime), _out(out) {
    AddEngineCommands();
    AddEngineFields();
}

void Driver::AddCommand(const std::string& name, Command command) {
    _commands[name] = std::move(command);
}

void Driver::AddStateField(const std::string& name, StateField field) {
    // A replaced field keeps its old place in the list, and that place decides where an
    // undocumented field prints.
    for (auto& entry : _fields) {
        if (entry.first == name) {
            entry.second = std::move(field);
            return;
        }
    }
    _fields.emplace_back(name, std::move(field));
}

// Any run of whitespace separates words and there is no quoting, so an argument can't contain a
// space. A blank line gives an empty list.
std::vector<std::string> Driver::Split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

void Driver::AddPointCommand(const std::string& name, PointCommand command) {
    // The lambda owns its copies of the name and the command, because it stays in the table after
    // this call has returned.
    AddCommand(name, [name, command = std::move(command)](const std::vector<std::string>& args,
                                                          std::string& error) {
        Vec2 world;
        // The count is tested first, so args[0] and args[1] are read only when both exist.
        if (args.size() != 2 || !NumberText::ParseFloat(args[0], world.x) ||
            !NumberText::ParseFloat(args[1], world.y)) {
            error = name + " takes a world point X Y";
            return false;
        }
        return command(world, error);
    });
}

std::optional<Vec2> Driver::ScreenPointOf(Vec2 world) {
    Handle<Camera> camera = Camera::Main();
    if (!camera)
        return std::nullopt;
    const Vec3 screen = camera->WorldToScreenPoint(Vec3{world.x, world.y, 0});
    return Vec2{screen.x, screen.y};
}

// The stream is flushed after each answer, so a program on the other end of a pipe can read it
// before it sends the next command.
void Driver::Print(const Json& json) {
    // Stored text, log lines and echoed commands may hold bytes that are not UTF-8: they are
    // shown replaced, and the answer is still one line of JSON.
    _out << json.dump(-1, ' ', false, Json::error_handler_t::replace) << std::endl;
}

void Driver::PrintError(const std::string& message) {
    Print(Json{{"error", message}});
}

void Driver::Run(std::istream& in) {
    Backend& backend = _runtime.GetWorld().GetBackend();
    std::string line;
    // KeepRunning is asked first, so no further line is taken from the input once the backend has
    // ended.
    while (backend.KeepRunning() && std::getline(in, line))
        if (!Execute(line))
            return;
}

bool Driver::Execute(const std::string& line) {
    const auto words = Split(line);
    // The empty test has to come first, since front() needs a word. A word from Split has at least
    // one character, so reading its first one is valid.
    if (words.empty() || words.front().front() == '#')
        return true;
    // Handled before the table is searched, so a command registered as "quit" would never run.
    if (words.front() == "quit")
        return false;
    auto command = _commands.find(words.front());
    if (command == _commands.end()) {
        PrintError("unknown command: " + line);
        return true;
    }
    std::string error;
    const std::vector<std::string> args(words.begin() + 1, words.end());
    // The answer ends with the whole line as typed: "frames x" gives "frames takes a count: frames
    // x".
    try {
        if (!command->second(args, error))
            PrintError(error.empty() ? "bad arguments: " + line : error + ": " + line);
    } catch (const std::exception& failure) {
        PrintError(std::string(failure.what()) + ": " + line);
    }
    return true;
}

bool Driver::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    World& world = _runtime.GetWorld();
    const double end = world.TimeSinceStart() + maxSeconds;
    // The condition is tested before the first step and again after the last one, so one that
    // already holds costs no frame. With maxSeconds 0 a condition that doesn't hold returns false
    // without a step. Time is checked between frames, so the last frame may end past the limit.
    while (!done()) {
        if (world.TimeSinceStart() >= end)
            return false;
        _runtime.Step();
    }
    return true;
}

Driver::Json Driver::State() const {
    // The documented fields in their documented order wherever they were registered; other
    // fields (a front end's own) go after "texts", in the order they were added.
    Json state = Json::object();
    // A name nobody registered adds nothing, so a documented field can be absent from the answer.
    auto add = [&](const std::string& name) {
        for (const auto& [fieldName, field] : _fields)
            if (fieldName == name && !state.contains(name))
                state[name] = field();
    };
    auto documented = [](const std::string& name) {
        return std::find(std::begin(DOCUMENTED_FIELDS), std::end(DOCUMENTED_FIELDS), name) !=
               std::end(DOCUMENTED_FIELDS);
    };
    // Points one past "texts". The name has to stay in DOCUMENTED_FIELDS, because without it the
    // search would return the end and the added 1 would go beyond the array.
    const auto* afterTexts = std::find(std::begin(DOCUMENTED_FIELDS), std::end(DOCUMENTED_FIELDS),
                                       std::string_view("texts")) +
                             1;
    for (const auto* name = std::begin(DOCUMENTED_FIELDS); name != afterTexts; ++name)
        add(*name);
    for (const auto& [name, field] : _fields)
        if (!documented(name))
            add(name);
    // Prints "sound", "store" and "log" after the front end's own fields. The log comes last, so
    // its function is called after those of the other fields.
    for (const auto* name = afterTexts; name != std::end(DOCUMENTED_FIELDS); ++name)
        add(*name);
    return state;
}

void Driver::AddEngineCommands() {
    AddCommand("frames", [this](const std::vector<std::string>& args, std::string& error) {
        int frames = 0;
        if (args.size() != 1 || !NumberText::ParseWhole(args[0], frames) || frames < 0) {
            error = "frames takes a count";
            return false;
        }
        _runtime.Step(frames);
        return true;
    });
    AddCommand("wait", [this](const std::vector<std::string>& args, std::string& error) {
        float seconds = 0;
        if (args.size() != 1 || !NumberText::ParseFloat(args[0], seconds) || seconds < 0) {
            error = "wait takes seconds";
            return false;
        }
        _runtime.Wait(seconds);
        return true;
    });
    // The last presented frame as a PNG; a backend that draws nothing answers with the reason.
    AddCommand("screenshot", [this](const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 1) {
            error = "screenshot takes a file";
            return false;
        }
        // The backend puts its reason in `error`, which Execute prints. The file name is answered
        // only after a successful capture.
        if (!_runtime.GetWorld().GetBackend().CaptureScreen(args[0], error))
            return false;
        Print(Json{{"screenshot", args[0]}});
        return true;
    });
    AddCommand("state", [this](const std::vector<std::string>& args, std::string& error) {
        if (!args.empty()) {
            error = "state takes no arguments";
            return false;
        }
        Print(State());
        return true;
    });
}

void Driver::AddEngineFields() {
    AddStateField("scene", [this] { return Json(_runtime.GetWorld().ActiveSceneName()); });
    AddStateField("frame", [this] { return Json(_runtime.GetWorld().FrameCount()); });
    AddStateField("time",
                  [this] { return Json(Rounded(_runtime.GetWorld().TimeSinceStart(), 3)); });
    AddStateField("store", [this] {
        Json store = Json::object();
        for (const auto& [key, value] : _runtime.Store().Entries()) {
            // Numbers stay JSON numbers and the rest is read as a string. std::get throws on
            // another type, so a new kind of stored value needs its own branch here.
            if (const int* number = std::get_if<int>(&value))
                store[key] = *number;
            else
                store[key] = std::get<std::string>(value);
        }
        return store;
    });
    AddStateField("log", [] {
        Json lines = Json::array();
        for (const auto& line : Log::Take())
            lines.push_back(line.text);
        return lines;
    });
}
