#include "app/App.h"
#include "app/Driver.h"
#include "app/UIDriver.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/World.h"
#include "engine/backends/web/WebBackend.h"
#include "engine/render/Camera.h"

#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {
// The longest step game time takes in one frame, so a hidden tab coming back does not fling
// everything forward.
constexpr float MAX_FRAME_TIME = 0.1f;
// The browser calls back at the display's rate; a call that comes sooner than this part of the
// target frame period is skipped, so a 120 Hz screen still runs the game at its target rate.
constexpr double EARLY_FRAME_FRACTION = 0.8;

// Everything the page keeps for the whole visit. The main loop never returns to main, so it
// lives in a static.
struct WebGame {
    explicit WebGame(Runtime::Options options)
        : runtime(std::move(options), &backend), driver(runtime, out) {}

    WebBackend backend;
    Runtime runtime;
    std::ostringstream out;
    Driver driver;
    double lastFrameMs = -1;
    std::string answer;
};

std::unique_ptr<WebGame>& Game() {
    static std::unique_ptr<WebGame> game;
    return game;
}

// The page's own words for the driver. `csspoint X Y` answers where the world point (X, Y) is on
// the canvas in CSS pixels, where a finger would touch it; the state field "canvas" tells the
// canvas's CSS size, its backing store's size in pixels and the canvas pixels per logical pixel.
void ExtendDriverForThePage(WebGame& game) {
    Driver& driver = game.driver;
    WebBackend& backend = game.backend;
    driver.AddCommand(
        "csspoint", [&driver, &backend](const std::vector<std::string>& args, std::string& error) {
            float x = 0, y = 0;
            if (args.size() != 2 || !Driver::ParseFloat(args[0], x) ||
                !Driver::ParseFloat(args[1], y)) {
                error = "csspoint takes a world point X Y";
                return false;
            }
            Handle<Camera> camera = Camera::Main();
            if (!camera) {
                error = "no camera to look through";
                return false;
            }
            const Vec3 screen = camera->WorldToScreenPoint(Vec3{x, y, 0});
            const Vec2 css = backend.LogicalToCss(Vec2{screen.x, screen.y});
            driver.Print(Driver::Json{{"css", Driver::Json::array({css.x, css.y})}});
            return true;
        });
    driver.AddStateField("canvas", [&backend] {
        const float ratio = backend.PixelRatio();
        return Driver::Json{
            {"css",
             Driver::Json::array({backend.CanvasWidth() / ratio, backend.CanvasHeight() / ratio})},
            {"pixels", Driver::Json::array({backend.CanvasWidth(), backend.CanvasHeight()})},
            {"scale", backend.Scale()},
            {"frames", backend.PresentedFrames()}};
    });
}

// One call a display frame, from emscripten's main loop.
void Frame() {
    WebGame& game = *Game();
    World& world = game.runtime.GetWorld();
    const double now = emscripten_get_now();
    const int targetRate = world.TargetFrameRate() > 0 ? world.TargetFrameRate() : 60;
    const double periodMs = 1000.0 / targetRate;
    if (game.lastFrameMs >= 0 && now - game.lastFrameMs < periodMs * EARLY_FRAME_FRACTION)
        return;
    const float deltaTime = game.lastFrameMs < 0
                                ? static_cast<float>(periodMs / 1000.0)
                                : std::clamp(static_cast<float>((now - game.lastFrameMs) / 1000.0),
                                             0.0f, MAX_FRAME_TIME);
    game.lastFrameMs = now;
    world.RunFrame(deltaTime);
}
} // namespace

// What the page (and its tests) may ask the game: any driver command line (`state`,
// `click NAME`, …), answered with what the driver printed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bp_command(const char* line) {
    WebGame& game = *Game();
    game.out.str("");
    game.out.clear();
    game.driver.Execute(line ? line : "");
    game.answer = game.out.str();
    return game.answer.c_str();
}

int main() {
    Log::SetSink([](const LogLine& line) {
        (line.level == LogLevel::Info ? std::cout : std::cerr) << line.text << std::endl;
    });
    Runtime::Options options = App::RuntimeOptions();
    // The store's name in the browser: its values live in localStorage under "blockpuzzle:".
    options.dataDir = "/data";
    Game() = std::make_unique<WebGame>(std::move(options));
    WebGame& game = *Game();
    App::RegisterScenes(game.runtime.GetWorld());
    App::Boot(game.runtime.GetWorld());
    App::ExtendDriver(game.driver);
    UIDriver::Extend(game.driver);
    ExtendDriverForThePage(game);
    emscripten_set_main_loop(Frame, 0, EM_TRUE);
    return 0;
}
