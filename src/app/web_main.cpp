#include "app/App.h"
#include "app/BakedAssets.h"
#include "app/Driver.h"
#include "app/GameSession.h"
#include "engine/FramePacer.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/backends/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <sstream>
#include <string>

namespace {
// Everything the page keeps for the whole visit. The main loop never returns to main, so it
// lives in a static.
struct WebGame {
    explicit WebGame(const Runtime::Options& options) : session(options, backend, out) {}

    WebBackend backend;
    std::ostringstream out;
    GameSession session;
    FramePacer pacer{FramePacer::EarlyCalls::Run};
    std::string answer;
};

std::unique_ptr<WebGame>& Game() {
    static std::unique_ptr<WebGame> game;
    return game;
}

// The page's own words for the driver. `csspoint X Y` answers where the world point (X, Y) is on
// the canvas in CSS pixels, where a finger would touch it; the state field "canvas" tells the
// canvas's CSS size, its backing store's size in pixels, the canvas pixels per logical pixel,
// the logical screen's size and whether the logical screen leaves bars on the canvas.
void ExtendDriverForThePage(WebGame& game) {
    Driver& driver = game.session.GetDriver();
    WebBackend& backend = game.backend;
    driver.AddPointCommand("csspoint", [&driver, &backend](Vec2 world, std::string& error) {
        const std::optional<Vec2> screen = Driver::ScreenPointOf(world);
        if (!screen) {
            error = "no camera to look through";
            return false;
        }
        const Vec2 css = backend.LogicalToCss(*screen);
        driver.Print(Driver::Json{{"css", Driver::Json::array({css.x, css.y})}});
        return true;
    });
    driver.AddStateField("canvas", [&backend] {
        const Letterbox& view = backend.View();
        return Driver::Json{
            {"css", Driver::Json::array({view.WindowWidth(), view.WindowHeight()})},
            {"pixels", Driver::Json::array({view.PixelWidth(), view.PixelHeight()})},
            {"scale", view.Scale()},
            {"screen", Driver::Json::array({Screen::Width(), Screen::Height()})},
            {"bars", view.HasBars()},
            {"frames", backend.PresentedFrames()}};
    });
}

// One call a display frame, from the browser's requestAnimationFrame, with the time the frame
// is for. Every call runs a frame: a skipped call is a frame the screen shows twice. The frame
// time is the difference of those timestamps, which the browser spaces evenly, rather than of
// the moments the callbacks happen to run, which jitter with the page's other work.
EM_BOOL Frame(double timestampMs, void* userData) {
    (void)userData;
    WebGame& game = *Game();
    World& world = game.session.GetWorld();
    if (const std::optional<float> deltaTime =
            game.pacer.Next(timestampMs / 1000.0, world.TargetFrameRate()))
        world.RunFrame(*deltaTime);
    return EM_TRUE;
}
} // namespace

// What the page (and its tests) may ask the game: any driver command line (`state`,
// `click NAME`, …), answered with what the driver printed; an error answer while main has not
// made the game yet.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bp_command(const char* line) {
    if (!Game())
        return R"({"error":"the game is not running yet"})";
    WebGame& game = *Game();
    game.out.str("");
    game.out.clear();
    game.session.GetDriver().Execute(line ? line : "");
    game.answer = game.out.str();
    return game.answer.c_str();
}

int main() {
    Log::SetSink(&WebBackend::WriteLog);
    Runtime::Options options = App::RuntimeOptions();
    // The store's name in the browser: its values live in localStorage under "blockpuzzle:".
    options.dataDir = "/data";
    // The data assets are built into the code; this root only names them in messages.
    options.assetDir = "/assets";
    Assets::SetBuiltIn(BakedAssets());
    Game() = std::make_unique<WebGame>(options);
    ExtendDriverForThePage(*Game());
    // The first frame is drawn at once rather than at the next animation frame, so the page
    // shows it one display frame sooner; its time is on the clock of the animation frames.
    Frame(emscripten_get_now(), nullptr);
    // main returns; the runtime stays (it never exits) and the browser calls Frame each frame.
    emscripten_request_animation_frame_loop(Frame, nullptr);
    return 0;
}
