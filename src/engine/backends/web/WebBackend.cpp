#include "engine/backends/web/WebBackend.h"

#include "engine/platform/Application.h"

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"

#include <emscripten.h>

// The page side, in WebBackend.js.
extern "C" {
int bp_is_android();
int bp_open_url(const char* url);
int bp_prefers_reduced_motion();
void bp_vibrate(int milliseconds);
void bp_console(int level, const char* text);
void bp_watch_page_hidden();
}

// The page has gone out of sight and may never run another frame: whatever the store still
// holds back (a write refused earlier and waiting out its back-off) is offered now.
extern "C" EMSCRIPTEN_KEEPALIVE void bp_page_hidden() {
    KeyValueStore::Current().Flush();
}

WebBackend::WebBackend(const std::string& canvasSelector)
    : _canvas(canvasSelector), _input(canvasSelector, _canvas, _sound) {
    if (!_canvas.Ready())
        return;
    _android = bp_is_android() != 0;
    bp_watch_page_hidden();
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    _canvas.UpdateView();
}

void WebBackend::FitScreen() {
    if (!_canvas.Ready())
        return;
    // A scene loading after the first frame changes the whole screen anyway: the stall of
    // making the audio context goes unseen in it.
    if (_canvas.PresentedFrames() > 0)
        _sound.Prepare();
    _canvas.UpdateView();
    Screen::FitTo(_canvas.View().WindowWidth(), _canvas.View().WindowHeight());
    _canvas.UpdateView();
}

void WebBackend::PollInput() {
    // Read every frame, so a change of the system setting takes effect at once.
    Application::SetPrefersReducedMotion(bp_prefers_reduced_motion() != 0);
    _input.Poll();
}

void WebBackend::Present(World& world) {
    if (!_canvas.Ready())
        return;
    _canvas.UpdateView();
    _canvas.BeginFrame(Camera::MainBackground());
    _world.Draw(world, _canvas);
    _ui.Draw(world, _canvas);
    _canvas.EndFrame();
    if (_canvas.PresentedFrames() % CanvasPainter::PRUNE_INTERVAL_FRAMES == 0)
        _sound.Prune();
    // Or on a still screen, before the first touch.
    if (!_sound.Prepared() && !_input.PointerHeld() && world.Routines().RunningCount() == 0)
        _sound.Prepare();
}

void WebBackend::PlayClip(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) {
    (void)position;
    if (_canvas.Ready())
        _sound.Play(clip, volume);
}

std::string WebBackend::ShippedPageAddress(const std::string& name) {
    // The build puts the game's pages beside index.html; the browser resolves the bare name
    // against the page's own address.
    return name;
}

void WebBackend::Vibrate(int milliseconds) {
    bp_vibrate(milliseconds);
}

void WebBackend::WriteLog(const LogLine& line) {
    bp_console(static_cast<int>(line.level), line.text.c_str());
}

bool WebBackend::OpenUrl(const std::string& url) {
    if (bp_open_url(url.c_str()) == 0) {
        Log::Error("[platform] the browser refused to open " + url);
        return false;
    }
    return true;
}

bool WebBackend::CaptureScreen(const std::string& path, std::string& error) {
    (void)path;
    error = "the browser build writes no files; take the screenshot with the browser";
    return false;
}
