#pragma once

#include "Move.h"
#include "TempFolder.h"
#include "engine/backends/headless/HeadlessBackend.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

class GameSession;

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

// The built binary, started with --headless and talked to through pipes. Unless it was
// killed, it must end with exit status 0 (a sanitizer's report at exit fails the test).
class ProcessSession : public AppSession {
public:
    ProcessSession(const std::string& dataDir, int seed);
    ~ProcessSession() override;

    // Writes a line without waiting for what it prints.
    void Post(const std::string& line);
    // Ends the app with SIGKILL, wherever it is.
    void Kill();
    // The app's process; -1 once killed.
    int Pid() const { return _pid; }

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
    // Shown in an area of this size, as a window of that shape would show it.
    InProcessSession(const std::string& dataDir, int seed, HeadlessBackend::Area area);
    ~InProcessSession() override;

protected:
    std::vector<std::string> Exchange(const std::string& line) override;

private:
    InProcessSession(const std::string& dataDir, int seed,
                     std::unique_ptr<HeadlessBackend> backend);

    std::unique_ptr<HeadlessBackend> _backend;
    std::ostringstream _out;
    std::unique_ptr<GameSession> _session;
};

// Reads of a state that may lack a field (outside the game scene, an app without the screens)
// answer null, "absent" or false instead of asserting.
nlohmann::json Field(const nlohmann::json& state, const char* key);
std::string PanelState(const nlohmann::json& state, const char* panel);
bool HasButton(const nlohmann::json& state, const std::string& name);

// What a state shows of the game, as a resumed game must bring it back: the board, the tray's
// shapes (colours and cells) and the score.
nlohmann::json ShownGame(const nlohmann::json& state);
// Whether the state shows a game just begun: score 0 and an empty board.
bool NewGameShown(const nlohmann::json& state);

// Steps one frame at a time until `done` holds for the state, at most `maxFrames` frames of
// game time; answers every state seen, the last one first to hold `done` unless the bound ran
// out. Every wait of the end-to-end tests is one of these on a condition the game reports.
template <class Done>
std::vector<nlohmann::json> StepUntil(AppSession& app, Done done, int maxFrames = 900) {
    std::vector<nlohmann::json> seen;
    for (int frame = 0; frame < maxFrames; ++frame) {
        seen.push_back(app.Send("frames 1").state);
        if (done(seen.back()))
            break;
    }
    return seen;
}

// Steps until a game runs in the scene "Main" and a press on a tray shape would pick it up
// (`ready`), answering a first run's consent question when the app asks it; answers that
// state (check `ready`: false when the app never got there).
nlohmann::json OpenGame(AppSession& app);

// A fresh data folder, removed afterwards.
class DataDir {
public:
    std::string Path() const { return _folder.Path().string(); }

private:
    TempFolder _folder{"bp-e2e"};
};

// Plays like a simple bot: the first tray shape, at the first cell where it fits.
class Bot {
public:
    // The first legal move, none when no shape fits.
    static std::optional<Move> FirstMove(const nlohmann::json& state);
    // The `place` arguments of FirstMove.
    static std::optional<std::string> FirstFit(const nlohmann::json& state);
    // Places shapes until the game is over or `maxMoves` moves have been made; answers the
    // state after the last move. A legal move that the game does not take fails the test.
    static nlohmann::json PlayUntilOver(AppSession& app, int maxMoves = 400);
};
