#include "app/App.h"
#include "app/AppOptions.h"
#include "app/Driver.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/World.h"
#include "engine/backends/headless/HeadlessBackend.h"

#ifdef BP_HAVE_WINDOW
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/backends/window/WindowBackend.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIDrawList.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#endif

#include <fstream>
#include <iostream>

namespace {
Runtime::Options RuntimeOptionsOf(const AppOptions& options) {
    Runtime::Options runtimeOptions = App::RuntimeOptions();
    runtimeOptions.seed = options.seed;
    runtimeOptions.dataDir = options.dataDir;
    runtimeOptions.fps = options.fps;
    return runtimeOptions;
}

// `screenshot FILE`: the last presented frame as a PNG; a backend that draws nothing answers
// with the reason as an error line.
void AddScreenshotCommand(Driver& driver) {
    driver.AddCommand(
        "screenshot", [&driver](const std::vector<std::string>& args, std::string& error) {
            if (args.size() != 1) {
                error = "screenshot takes a file";
                return false;
            }
            if (!driver.GetRuntime().GetWorld().GetBackend().CaptureScreen(args[0], error))
                return false;
            driver.Print(Driver::Json{{"screenshot", args[0]}});
            return true;
        });
}

bool OpenScript(const AppOptions& options, std::ifstream& script) {
    if (options.scriptPath.empty())
        return true;
    script.open(options.scriptPath);
    if (!script) {
        std::cerr << "blockpuzzle: cannot read the script " << options.scriptPath << "\n";
        return false;
    }
    return true;
}

int RunHeadless(const AppOptions& options) {
    std::ifstream script;
    if (!OpenScript(options, script))
        return 2;
    HeadlessBackend backend;
    Runtime runtime(RuntimeOptionsOf(options), &backend);
    App::RegisterScenes(runtime.GetWorld());
    App::Boot(runtime.GetWorld());
    Driver driver(runtime, std::cout);
    App::ExtendDriver(driver);
    AddScreenshotCommand(driver);
    driver.Run(options.scriptPath.empty() ? std::cin : script);
    return 0;
}

#ifdef BP_HAVE_WINDOW
// The longest step game time takes in one frame, so a stall (a dragged window, a debugger)
// does not fling everything forward.
constexpr float MAX_FRAME_TIME = 0.1f;

// The pointer commands go through the window's own event queue as mouse events, so a script
// exercises the same path as a player's mouse.
void AddWindowPointerCommands(Driver& driver, WindowBackend& backend) {
    const std::pair<const char*, WindowBackend::PointerAction> commands[] = {
        {"press", WindowBackend::PointerAction::Press},
        {"move", WindowBackend::PointerAction::Move},
        {"release", WindowBackend::PointerAction::Release},
    };
    for (const auto& [name, action] : commands) {
        const std::string word = name;
        const WindowBackend::PointerAction pointerAction = action;
        driver.AddCommand(word, [&driver, &backend, word, pointerAction](
                                    const std::vector<std::string>& args, std::string& error) {
            float x = 0, y = 0;
            if (args.size() != 2 || !Driver::ParseFloat(args[0], x) ||
                !Driver::ParseFloat(args[1], y)) {
                error = word + " takes a world point X Y";
                return false;
            }
            Handle<Camera> camera = Camera::Main();
            if (!camera) {
                error = "no camera to aim the pointer with";
                return false;
            }
            const Vec3 screen = camera->WorldToScreenPoint(Vec3{x, y, 0});
            if (!backend.PushPointer(pointerAction, Vec2{screen.x, screen.y})) {
                error = "the window refused the pointer event";
                return false;
            }
            driver.GetRuntime().Step();
            return true;
        });
    }
}

long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// `perf`: frame CPU times since the previous `perf` and what a benchmark wants beside them.
void AddPerfCommand(Driver& driver, WindowBackend& backend) {
    driver.AddCommand("perf", [&driver, &backend](const std::vector<std::string>& args,
                                                  std::string& error) {
        if (!args.empty()) {
            error = "perf takes no arguments";
            return false;
        }
        const size_t peakDrawn = backend.PeakDrawCount();
        const size_t peakParticles = backend.PeakParticleCount();
        std::vector<float> times = backend.TakeFrameTimes();
        std::sort(times.begin(), times.end());
        auto percentile = [&times](double fraction) -> double {
            if (times.empty())
                return 0;
            const auto index =
                static_cast<size_t>(std::ceil(fraction * static_cast<double>(times.size()))) - 1;
            return times[std::min(index, times.size() - 1)];
        };
        Driver::Json json{{"frames", times.size()},
                          {"p50Ms", percentile(0.5)},
                          {"p99Ms", percentile(0.99)},
                          {"maxMs", times.empty() ? 0.0 : static_cast<double>(times.back())},
                          {"peakDrawn", peakDrawn},
                          {"peakParticles", peakParticles},
                          {"peakRssKb", PeakResidentKilobytes()},
                          {"renderer", backend.RendererName()}};
        if (auto first = backend.FirstPresentUnixMilliseconds())
            json["firstFrameUnixMs"] = *first;
        driver.Print(json);
        return true;
    });
}

// `state` gains "view" in the window: what a test needs to find things on a screenshot. The
// camera (world position, half height, background), the logical screen size, and the screen
// rectangles (logical pixels, y up) of the named labels the UI pass draws.
void AddViewField(Driver& driver) {
    driver.AddStateField("view", [] {
        Driver::Json view = Driver::Json::object();
        view["screen"] = Driver::Json::array({Screen::Width(), Screen::Height()});
        if (Handle<Camera> camera = Camera::Main()) {
            const Vec3 eye = camera->Object().Position();
            const Rgba background = camera->backgroundColor;
            view["camera"] = Driver::Json::array({eye.x, eye.y});
            view["orthographicSize"] = camera->orthographicSize;
            view["background"] = Driver::Json::array({background.r, background.g, background.b});
        }
        Driver::Json labels = Driver::Json::object();
        for (const UIDrawItem& item : UIDrawList::Build(World::Current()))
            if (item.kind == UIDrawItem::Kind::Text && item.source)
                labels[item.source->Object().Name()] = Driver::Json::array(
                    {item.rect.x, item.rect.y, item.rect.width, item.rect.height});
        view["labels"] = labels;
        return view;
    });
}

void RunRealTime(World& world, WindowBackend& backend) {
    using Clock = std::chrono::steady_clock;
    auto previous = Clock::now();
    bool first = true;
    while (backend.KeepRunning() && !Application::QuitRequested()) {
        const auto frameStart = Clock::now();
        const int targetRate = world.TargetFrameRate() > 0 ? world.TargetFrameRate() : 60;
        const float period = 1.0f / static_cast<float>(targetRate);
        float deltaTime = std::chrono::duration<float>(frameStart - previous).count();
        previous = frameStart;
        if (first)
            deltaTime = period;
        first = false;
        world.RunFrame(std::clamp(deltaTime, 0.0f, MAX_FRAME_TIME));
        // Without vsync the loop would spin as fast as the renderer goes.
        if (!backend.VsyncActive())
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<float>(period)));
    }
}

int RunWindow(const AppOptions& options) {
    std::ifstream script;
    if (!OpenScript(options, script))
        return 2;
    const bool scripted = !options.scriptPath.empty();
    Log::SetSink([](const LogLine& line) { std::cerr << line.text << "\n"; });
    WindowBackend::Options windowOptions;
    // A script steps as fast as it can with a fixed frame time, in a window of the default size.
    windowOptions.vsync = !scripted;
    windowOptions.fitToDisplay = !scripted;
    WindowBackend backend(windowOptions);
    std::string error;
    if (!backend.Open(error)) {
        std::cerr << "blockpuzzle: " << error << " (--headless runs without a window)\n";
        return 1;
    }
    // Without a display SDL falls back to a driver that shows nothing; a player would face a
    // game running unseen, so say so unless that driver was asked for.
    const char* chosen = SDL_GetCurrentVideoDriver();
    const bool invisible =
        chosen && (std::string(chosen) == "offscreen" || std::string(chosen) == "dummy");
    if (!scripted && invisible && !std::getenv("SDL_VIDEODRIVER")) {
        std::cerr << "blockpuzzle: no display to open a window on (run it in a desktop session, "
                     "or with --headless)\n";
        return 1;
    }
    Runtime runtime(RuntimeOptionsOf(options), &backend);
    App::RegisterScenes(runtime.GetWorld());
    App::Boot(runtime.GetWorld());
    if (!scripted) {
        RunRealTime(runtime.GetWorld(), backend);
        return 0;
    }
    Driver driver(runtime, std::cout);
    App::ExtendDriver(driver);
    AddScreenshotCommand(driver);
    AddWindowPointerCommands(driver, backend);
    AddPerfCommand(driver, backend);
    AddViewField(driver);
    std::string line;
    while (backend.KeepRunning() && std::getline(script, line))
        if (!driver.Execute(line))
            break;
    return 0;
}
#endif
} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "blockpuzzle: " << error << "\n" << AppOptions::Usage() << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << AppOptions::Usage() << "\n";
        return 0;
    }
#ifdef BP_HAVE_WINDOW
    if (!options->headless)
        return RunWindow(*options);
#endif
    return RunHeadless(*options);
}
