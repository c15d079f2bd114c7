#pragma once

#include "base/Vec2.h"
#include "engine/Runtime.h"

#include <functional>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The line protocol of `blockpuzzle --headless`: one command a line in, JSON lines out. Its
// words are a public interface; extend it only by adding commands and fields.
class Driver {
public:
    using Json = nlohmann::ordered_json;
    // Gets the command's arguments (the words after its name); returns false when they are
    // malformed, with `error` filled.
    using Command = std::function<bool(const std::vector<std::string>& args, std::string& error)>;
    // Gets the world point X Y the command was given.
    using PointCommand = std::function<bool(Vec2 world, std::string& error)>;
    using StateField = std::function<Json()>;

    Driver(Runtime& runtime, std::ostream& out);

    void AddCommand(const std::string& name, Command command);
    // A command that takes a world point X Y; other arguments are refused with one message.
    void AddPointCommand(const std::string& name, PointCommand command);
    // Documented fields print in DOCUMENTED_FIELDS order, others after "texts" in the order
    // they were added; adding a name again replaces its field.
    void AddStateField(const std::string& name, StateField field);

    // Runs every line of `in` until `quit`, the end of input or the backend's end (the window
    // closed).
    void Run(std::istream& in);
    // Returns false after `quit`.
    bool Execute(const std::string& line);

    void Print(const Json& json);
    void PrintError(const std::string& message);
    Json State() const;
    Runtime& GetRuntime() { return _runtime; }

    // Run frames until `done` holds, at most `maxSeconds` of game time; true when it held.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);

    static std::vector<std::string> Split(const std::string& line);
    static constexpr const char* DOCUMENTED_FIELDS[] = {
        "scene", "frame",    "time",   "score",   "best",  "state", "over",  "board", "geometry",
        "tray",  "dragging", "panels", "buttons", "texts", "sound", "store", "log"};
    // Where a world point is on the logical screen, through the main camera; none without one.
    static std::optional<Vec2> ScreenPointOf(Vec2 world);

private:
    void AddEngineCommands();
    void AddEngineFields();

    Runtime& _runtime;
    std::ostream& _out;
    std::map<std::string, Command> _commands;
    std::vector<std::pair<std::string, StateField>> _fields;
    std::vector<std::string> _logSinceState;
};
