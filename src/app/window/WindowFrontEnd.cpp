#include "app/window/WindowFrontEnd.h"

#include "app/AppOptions.h"
#include "app/Driver.h"
#include "app/GameSession.h"
#include "engine/FramePacer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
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
#include <fstream>
#include <iostream>
#include <thread>

namespace {
// The pointer commands go through the window's own event queue as mouse events, so a script
// exercises the same path as a player's mouse.
void AddWindowPointerCommands(Driver& driver, WindowBackend& backend) {
    const std::pair<const char*, WindowBackend::PointerAction> commands[] = {
        {"press", WindowBackend::PointerAction::Press},
        {"move", WindowBackend::PointerAction::Move},
        {"release", WindowBackend::PointerAction::Release},
    };
    for (const auto& [name, action] : commands) {
        const WindowBackend::PointerAction pointerAction = action;
        driver.AddPointCommand(name,
                               [&driver, &backend, pointerAction](Vec2 world, std::string& error) {
                                   const std::optional<Vec2> screen = Driver::ScreenPointOf(world);
                                   if (!screen) {
                                       error = "no camera to aim the pointer with";
                                       return false;
                                   }
                                   if (!backend.PushPointer(pointerAction, *screen)) {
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
    FramePacer pacer(FramePacer::EarlyCalls::Run);
    while (backend.KeepRunning() && !Application::QuitRequested()) {
        const auto frameStart = Clock::now();
        const double now = std::chrono::duration<double>(frameStart.time_since_epoch()).count();
        if (const std::optional<float> deltaTime = pacer.Next(now, world.TargetFrameRate()))
            world.RunFrame(*deltaTime);
        // Without vsync the loop would spin as fast as the renderer goes.
        if (!backend.VsyncActive())
            std::this_thread::sleep_until(
                frameStart +
                std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(FramePacer::Period(world.TargetFrameRate()))));
    }
}
} // namespace

int WindowFrontEnd::Run(const AppOptions& options) {
    std::ifstream script;
    std::string error;
    if (!options.OpenScript(script, error)) {
        std::cerr << "blockpuzzle: " << error << "\n";
        return 2;
    }
    const bool scripted = !options.scriptPath.empty();
    Log::SetSink([](const LogLine& line) { std::cerr << line.text << "\n"; });
    WindowBackend::Options windowOptions;
    // A script steps as fast as it can with a fixed frame time, in a window of the default size.
    windowOptions.vsync = !scripted;
    // A size asked for is kept; the default one shrinks to fit a small display.
    windowOptions.fitToDisplay = !scripted && !options.windowWidth;
    windowOptions.width = options.windowWidth.value_or(windowOptions.width);
    windowOptions.height = options.windowHeight.value_or(windowOptions.height);
    windowOptions.display = options.display == AppOptions::Display::Fullscreen
                                ? WindowBackend::Display::Fullscreen
                                : WindowBackend::Display::Windowed;
    const Runtime::Options runtimeOptions = options.ToRuntimeOptions();
    // The window opens its fonts before the runtime points the assets at their folder.
    windowOptions.fontFolder = runtimeOptions.assetDir + "/fonts";
    WindowBackend backend(windowOptions);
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
    GameSession session(runtimeOptions, backend, std::cout);
    if (!scripted) {
        RunRealTime(session.GetWorld(), backend);
        return 0;
    }
    Driver& driver = session.GetDriver();
    AddWindowPointerCommands(driver, backend);
    AddPerfCommand(driver, backend);
    AddViewField(driver);
    driver.Run(script);
    if (!options.ScriptReadToTheEnd(script, error)) {
        std::cerr << "blockpuzzle: " << error << "\n";
        return 2;
    }
    return 0;
}
