// The headless driver's command lines. An input is a script, one command a line, played into
// an app that lives across inputs (a fresh one every few hundred), as a bot or a test would
// talk to it. Every answer must be one line of JSON.
#include "app/App.h"
#include "app/Driver.h"
#include "app/NumberText.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/backends/headless/HeadlessBackend.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The target looks for faults, not for long runs: lines that would run more game time than
// this are left out, and so are settles and places beyond a few per input.
constexpr int MAX_FRAMES_PER_LINE = 120;
constexpr int MAX_LONG_COMMANDS = 4;
constexpr int INPUTS_PER_APP = 400;

struct Session {
    Session() {
        Runtime::Options options = App::RuntimeOptions();
        options.seed = 1;
        options.persistentStore = false;
        options.dataDir = "/tmp/bp-fuzz-driver";
        runtime = std::make_unique<Runtime>(options, &backend);
        App::RegisterScenes(runtime->GetWorld());
        App::Boot(runtime->GetWorld());
        driver = std::make_unique<Driver>(*runtime, out);
        App::ExtendDriver(*driver);
    }
    ~Session() {
        driver.reset();
        runtime.reset();
    }

    HeadlessBackend backend;
    std::ostringstream out;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<Driver> driver;
};

bool RunsTooLong(const std::string& line, int& longCommands, float fps) {
    const auto words = Driver::Split(line);
    if (words.size() < 2 && (words.empty() || words[0] != "settle"))
        return false;
    int frames = 0;
    float seconds = 0;
    if (words[0] == "frames" && NumberText::ParseWhole(words[1], frames))
        return frames > MAX_FRAMES_PER_LINE;
    if (words[0] == "wait" && NumberText::ParseFloat(words[1], seconds))
        return seconds * fps > static_cast<float>(MAX_FRAMES_PER_LINE);
    if (words[0] == "settle" || words[0] == "place")
        return ++longCommands > MAX_LONG_COMMANDS;
    return false;
}

void CheckAnswers(std::ostringstream& out) {
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (nlohmann::json::parse(line, nullptr, false).is_discarded()) {
            std::cerr << "answer is not JSON: " << line << "\n";
            std::abort();
        }
    }
    out.str("");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<Session> session;
    static int inputs = 0;
    if (!session || ++inputs % INPUTS_PER_APP == 0) {
        // One app at a time, as in every front end: the old one goes before the new one comes.
        session.reset();
        session = std::make_unique<Session>();
    }
    Log::Clear();
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::istringstream in(script);
    int longCommands = 0;
    const float fps = 1.0f / session->runtime->FrameTime();
    for (std::string line; std::getline(in, line);) {
        if (RunsTooLong(line, longCommands, fps))
            continue;
        if (!session->driver->Execute(line))
            break;
        CheckAnswers(session->out);
    }
    return 0;
}
