#pragma once

#include "base/Vec2.h"
#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/backends/web/CanvasPainter.h"
#include "engine/backends/web/CanvasUiDrawer.h"
#include "engine/backends/web/CanvasWorldDrawer.h"
#include "engine/backends/web/WebInput.h"
#include "engine/backends/web/WebSound.h"

#include <cstdint>
#include <memory>
#include <string>

// The browser backend, in the pieces the window backend has too: the canvas and its drawing
// (CanvasPainter, with the world and UI passes), the pointer and keys (WebInput), sound
// (WebSound), the store in localStorage (LocalStorageKeyValues), and new tabs for links. The
// JavaScript each piece calls lives in the .js file of the same name.
class WebBackend : public Backend {
public:
    // `canvasSelector` names the canvas, e.g. "#canvas".
    explicit WebBackend(const std::string& canvasSelector = "#canvas");

    // First thing in a frame: the page's input since the last frame into Input, and whether
    // the page asks for reduced motion (Application::PrefersReducedMotion).
    void PollInput() override;
    // At each scene load: the logical screen takes the canvas's shape (within the screen's
    // bounds); until the next load a resize of the page letterboxes it. A load after the first
    // frame also makes the audio context (WebSound::Prepare).
    void FitScreen() override;
    // After the GUI pass: world, particles and UI onto the canvas; then, when no routine runs
    // and no pointer is down, the audio context is made (WebSound::Prepare).
    void Present(World& world) override;
    void PlayClip(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) override;
    // A bare page name, resolved by the browser beside the game's page.
    std::string ShippedPageAddress(const std::string& name) override;
    bool OpenUrl(const std::string& url) override;
    // navigator.vibrate where the browser has it (phones); nothing elsewhere.
    void Vibrate(int milliseconds) override;
    // A log line into the browser's console: the game's lines at the debug level, which the
    // console hides unless asked; tagged environment failures ("[store] ...") as errors.
    static void WriteLog(const LogLine& line);
    bool CaptureScreen(const std::string& path, std::string& error) override;
    bool IsAndroid() const override { return _android; }

    int64_t PresentedFrames() const { return _canvas.PresentedFrames(); }
    const Letterbox& View() const { return _canvas.View(); }
    // A point of the logical screen (y up) in CSS pixels from the canvas's top-left corner,
    // where a pointer would touch it.
    Vec2 LogicalToCss(Vec2 logical) const { return _canvas.View().LogicalToWindow(logical); }

private:
    CanvasPainter _canvas;
    WebSound _sound;
    WebInput _input;
    CanvasWorldDrawer _world;
    CanvasUiDrawer _ui;
    bool _android = false;
};
