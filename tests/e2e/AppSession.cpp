/*
 * Drives the app for the end-to-end tests behind one Send call, either as a child process over two
 * pipes or inside the test's own process. Send relies on Exchange, which runs a command and then
 * asks for the state, so the last line of a reply is the state and the lines before it are the
 * command's own output. The free functions read that JSON and tolerate missing fields; OpenGame
 * and Bot build on them to reach a running game and play it.
 */
#include "AppSession.h"

#include "app/App.h"
#include "app/GameSession.h"
#include "engine/Runtime.h"
#include "engine/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {
// Exchange knows the state line by its beginning, so the app has to print this field first;
// otherwise the reader would go on waiting for more output.
const std::string END_MARK = "\"scene\"";
}

AppSession::Reply AppSession::Send(const std::string& command) {
    Reply reply;
    for (const std::string& line : Exchange(command)) {
        // Text that is not JSON is kept under "unparsed" and not thrown away, so a failing test
        // can show it.
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded())
            json = nlohmann::json{{"unparsed", line}};
        reply.output.push_back(std::move(json));
    }
    // If the app stopped before answering, the last line is no state: it stays in output and state
    // keeps its initial value.
    if (!reply.output.empty() && reply.output.back().contains("scene")) {
        reply.state = reply.output.back();
        reply.output.pop_back();
    }
    return reply;
}

ProcessSession::ProcessSession(const std::string& dataDir, int seed) {
    // A crashed app must fail the test, not kill the test binary on the next write.
    ::signal(SIGPIPE, SIG_IGN);
    // The first pipe carries commands to the child, the second its replies; index 0 is the read
    // end and index 1 the write end.
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    _pid = ::fork();
    // The child puts the pipes on its standard input and output and closes the test's ends. Were
    // it to keep the write end of its own input, it would not see end of file when the test closes
    // that pipe. _exit is reached only if execl fails, and skips the exit handlers copied from the
    // test.
    if (_pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::close(in[1]);
        ::close(out[0]);
        const std::string seedText = std::to_string(seed);
        ::execl(BP_BINARY, BP_BINARY, "--headless", "--data-dir", dataDir.c_str(), "--seed",
                seedText.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    _toApp = in[1];
    _fromApp = out[0];
}

// Asks the app to quit, closes both pipes and waits last, since the wait blocks until the child
// has ended. Closing the reply pipe first releases a child that is stuck writing to it. After Kill
// there is no child left, so the exit check is skipped.
ProcessSession::~ProcessSession() {
    if (_toApp >= 0) {
        const char quit[] = "quit\n";
        [[maybe_unused]] auto written = ::write(_toApp, quit, sizeof quit - 1);
        ::close(_toApp);
    }
    if (_fromApp >= 0)
        ::close(_fromApp);
    if (_pid > 0) {
        int status = 0;
        ::waitpid(_pid, &status, 0);
        // A quit ends with status 0: anything else is a crash, or a sanitizer's report at exit.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the app ended with status " << status;
    }
}

// Asks for no state and reads no reply; any output stays in the pipe for a later read. A partial
// write counts as a failure.
void ProcessSession::Post(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(_toApp, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("the app stopped reading");
}

// SIGKILL cannot be caught, so the app gets no chance to save or tidy up. The child is still
// waited for, and resetting _pid keeps the destructor from waiting again or reporting the forced
// end as a crash.
void ProcessSession::Kill() {
    if (_pid <= 0)
        return;
    ::kill(_pid, SIGKILL);
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _pid = -1;
}

// Reads in chunks but hands out one line at a time. If "a\nb" arrives, this call returns "a", and
// "b" stays in _buffer until its newline comes. End of file or a read error gives nullopt.
std::optional<std::string> ProcessSession::ReadLine() {
    for (;;) {
        const auto newline = _buffer.find('\n');
        if (newline != std::string::npos) {
            std::string line = _buffer.substr(0, newline);
            _buffer.erase(0, newline + 1);
            return line;
        }
        char chunk[4096];
        const ssize_t got = ::read(_fromApp, chunk, sizeof chunk);
        if (got <= 0)
            return std::nullopt;
        _buffer.append(chunk, static_cast<size_t>(got));
    }
}

std::vector<std::string> ProcessSession::Exchange(const std::string& line) {
    // The added state request guarantees a line to stop at: a command that prints nothing would
    // otherwise leave the read blocked.
    const std::string text = line + "\nstate\n";
    if (::write(_toApp, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("the app stopped reading");
    std::vector<std::string> lines;
    while (auto next = ReadLine()) {
        lines.push_back(*next);
        if (next->rfind("{" + END_MARK, 0) == 0)
            break;
    }
    return lines;
}

InProcessSession::InProcessSession(const std::string& dataDir, int seed)
    : InProcessSession(dataDir, seed, std::make_unique<HeadlessBackend>()) {}

InProcessSession::InProcessSession(const std::string& dataDir, int seed, HeadlessBackend::Area area)
    : InProcessSession(dataDir, seed, std::make_unique<HeadlessBackend>(area)) {}

InProcessSession::InProcessSession(const std::string& dataDir, int seed,
                                   std::unique_ptr<HeadlessBackend> backend)
    : _backend(std::move(backend)) {
    Runtime::Options options = App::RuntimeOptions();
    options.seed = static_cast<uint64_t>(seed);
    options.dataDir = dataDir;
    _session = std::make_unique<GameSession>(options, *_backend, _out);
}

InProcessSession::~InProcessSession() {
    // The session was built on the backend and the output stream, so it goes first while both
    // still exist, whatever the order of the members.
    _session.reset();
}

std::vector<std::string> InProcessSession::Exchange(const std::string& line) {
    // Emptied first, so that the reply holds only the lines of this command and its state.
    _out.str("");
    _session->GetDriver().Execute(line);
    _session->GetDriver().Execute("state");
    std::vector<std::string> lines;
    std::istringstream in(_out.str());
    for (std::string next; std::getline(in, next);)
        lines.push_back(next);
    return lines;
}

// Gives null for a missing key or a state that is no object, so a comparison such as == "Main" is
// simply false and does not throw.
nlohmann::json Field(const nlohmann::json& state, const char* key) {
    return state.is_object() && state.contains(key) ? state[key] : nlohmann::json();
}

// A panel that is not listed reads as "absent", which differs from "Hide" as well as from "Show".
std::string PanelState(const nlohmann::json& state, const char* panel) {
    const nlohmann::json panels = Field(state, "panels");
    return panels.is_object() && panels.contains(panel) ? panels[panel].get<std::string>()
                                                        : "absent";
}

bool HasButton(const nlohmann::json& state, const std::string& name) {
    const nlohmann::json buttons = Field(state, "buttons");
    if (buttons.is_array())
        for (const auto& button : buttons)
            if (button == name)
                return true;
    return false;
}

// Reduces a state to what can be compared as the visible game: other slot fields are dropped,
// while empty slots stay as null so that positions are kept.
nlohmann::json ShownGame(const nlohmann::json& state) {
    nlohmann::json tray = nlohmann::json::array();
    for (const auto& slot : Field(state, "tray"))
        tray.push_back(slot.is_null()
                           ? nlohmann::json()
                           : nlohmann::json{{"color", slot["color"]}, {"cells", slot["cells"]}});
    return nlohmann::json{
        {"board", Field(state, "board")}, {"tray", tray}, {"score", Field(state, "score")}};
}

bool NewGameShown(const nlohmann::json& state) {
    const nlohmann::json board = Field(state, "board");
    if (!board.is_array() || Field(state, "score") != 0)
        return false;
    // Rows are strings in which '.' is an empty cell, so any other character means a piece is on
    // the board.
    for (const auto& row : board)
        if (row.get<std::string>().find_first_not_of('.') != std::string::npos)
            return false;
    return true;
}

// Advances step by step and answers the consent question when its button is listed. After 900
// steps it returns the last state anyway, so the caller has to check "ready".
nlohmann::json OpenGame(AppSession& app) {
    constexpr int MAX_FRAMES = 900;
    nlohmann::json state = app.State();
    for (int frame = 0; frame < MAX_FRAMES; ++frame) {
        if (Field(state, "scene") == "Main" && Field(state, "ready") == true)
            break;
        state = app.Send(HasButton(state, "YesButton") ? "click YesButton" : "frames 1").state;
    }
    return state;
}

std::optional<Move> Bot::FirstMove(const nlohmann::json& state) {
    if (!state.is_object() || !state.contains("board") || !state.contains("tray"))
        return std::nullopt;
    const auto& board = state["board"];
    const auto& tray = state["tray"];
    if (!board.is_array() || !tray.is_array())
        return std::nullopt;
    const int size = static_cast<int>(board.size());
    // y counts upwards while the board's rows are listed from the top: with size 8, y = 0 reads
    // row 7. The bounds come first because a cell's offset can point outside the board.
    auto empty = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size &&
               board[static_cast<size_t>(size - 1 - y)]
                       .get<std::string>()[static_cast<size_t>(x)] == '.';
    };
    // Tries the slots in tray order, then y upwards from 0, then x, so the same state gives the
    // same move. Each cell is an offset from the tried position.
    for (const auto& slot : tray) {
        if (slot.is_null())
            continue;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                bool fits = true;
                for (const auto& cell : slot["cells"])
                    fits = fits && empty(x + cell[0].get<int>(), y + cell[1].get<int>());
                if (fits)
                    return Move{slot["slot"].get<int>(), x, y};
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> Bot::FirstFit(const nlohmann::json& state) {
    const std::optional<Move> move = FirstMove(state);
    if (!move)
        return std::nullopt;
    return std::to_string(move->slot) + " " + std::to_string(move->x) + " " +
           std::to_string(move->y);
}

// Stops at game over, when nothing fits, at a refused move or after maxMoves, so the caller has to
// check "over" in the result.
nlohmann::json Bot::PlayUntilOver(AppSession& app, int maxMoves) {
    nlohmann::json state = app.State();
    for (int move = 0; move < maxMoves && !state.value("over", false); ++move) {
        auto next = FirstFit(state);
        if (!next)
            break;
        const AppSession::Reply reply = app.Send("place " + *next);
        state = reply.state;
        // Anything but the single line {"placed": true} is a refusal. The loop must end there, as
        // an unchanged state would yield the same move again.
        if (reply.output != std::vector<nlohmann::json>{nlohmann::json{{"placed", true}}}) {
            ADD_FAILURE() << "place " << *next << " was not taken: " << state.dump();
            break;
        }
    }
    return state;
}
