#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

class Driver;
class HeadlessBackend;
class Runtime;

// One run of the app driven line by line, as a player or a bot would: every command is
// followed by a `state`, so each call answers with the command's own output and the state
// after it.
class AppSession {
public:
    struct Reply {
        std::vector<nlohmann::json> output;
        nlohmann::json state;
    };

    virtual ~AppSession() = default;
    Reply Send(const std::string& command);
    nlohmann::json State() { return Send("frames 0").state; }

protected:
    // Writes one line and answers every line printed until the trailing state.
    virtual std::vector<std::string> Exchange(const std::string& line) = 0;
};

// The built binary, started with --headless and talked to through pipes.
class ProcessSession : public AppSession {
public:
    ProcessSession(const std::string& dataDir, int seed);
    ~ProcessSession() override;

protected:
    std::vector<std::string> Exchange(const std::string& line) override;

private:
    std::optional<std::string> ReadLine();

    int _pid = -1;
    int _toApp = -1;
    int _fromApp = -1;
    std::string _buffer;
};

// The same app inside the test process, for what only shows in memory (the clips played).
class InProcessSession : public AppSession {
public:
    InProcessSession(const std::string& dataDir, int seed);
    ~InProcessSession() override;

protected:
    std::vector<std::string> Exchange(const std::string& line) override;

private:
    std::unique_ptr<HeadlessBackend> _backend;
    std::unique_ptr<Runtime> _runtime;
    std::ostringstream _out;
    std::unique_ptr<Driver> _driver;
};

// A fresh data folder, removed afterwards.
class DataDir {
public:
    DataDir();
    ~DataDir();
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

// Plays like a simple bot: the first tray shape, at the first cell where it fits.
class Bot {
public:
    // The `place` arguments of the first legal move, none when no shape fits.
    static std::optional<std::string> FirstFit(const nlohmann::json& state);
    // Places shapes until the game is over or `maxMoves` moves have been made; answers the
    // state after the last move.
    static nlohmann::json PlayUntilOver(AppSession& app, int maxMoves = 400);
};
