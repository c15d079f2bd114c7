#pragma once

#include "base/Rgba.h"
#include "engine/Backend.h"
#include "engine/Screen.h"
#include "engine/backends/window/SdlDeleter.h"
#include "engine/backends/window/WorldDrawer.h"
#include "engine/render/Letterbox.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SdlPainter;
class SoundPlayer;
class TextCache;
class TextureCache;
class UiDrawer;

// The desktop backend on SDL2: a resizable portrait window showing the logical screen
// letterboxed at the drawable's pixel size, the mouse's left button and the first finger as
// the primary pointer, the keys the game knows (Input::KnownKeyName) and gamepad buttons as
// those keys, sound through SDL2_mixer and PNG capture. The window ends when it is closed.
class WindowBackend : public Backend {
public:
    // Full screen: the desktop's own resolution, the logical screen letterboxed into it.
    enum class Display { Windowed, Fullscreen };

    struct Options {
        int width = Screen::DEFAULT_WIDTH;
        int height = Screen::DEFAULT_HEIGHT;
        std::string title = "Block Puzzle";
        bool vsync = true;
        // Shrinks the window (keeping its shape) when the display's usable area is too small.
        bool fitToDisplay = false;
        Display display = Display::Windowed;
        // Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are; empty: the assets' fonts folder.
        std::string fontFolder;
    };

    enum class PointerAction { Press, Move, Release };

    WindowBackend();
    explicit WindowBackend(Options options);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // Opens the window and the renderer; false with the reason when there is no window to be
    // had. Text, sound and gamepads are optional and only logged when missing; they are loaded
    // beside the first frames (on a loading thread where a spare core runs it, otherwise from
    // the first presented frame on), so the window shows before any of them.
    bool Open(std::string& error);
    bool IsOpen() const { return static_cast<bool>(_renderer); }
    // Between full screen and a window (F11 does it too); the letterbox follows at once, so the
    // whole picture stays in view.
    void SetDisplay(Display display);
    Display CurrentDisplay() const { return _display; }

    // First thing in a frame: window events into Input.
    void PollInput() override;
    // At each scene load: the logical screen takes the window's shape (within the screen's
    // bounds); until the next load a resize letterboxes it.
    void FitScreen() override;
    // After the GUI pass: world, particles and UI, then the frame goes to the screen.
    void Present(World& world) override;
    void PlayClip(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) override;
    // The clips are rendered and converted on a thread of their own once the first frame is up
    // (not before, so that on one core the first frame does not wait for them).
    void PrepareClips(std::vector<std::shared_ptr<AudioClip>> clips) override;
    bool OpenUrl(const std::string& url) override;
    bool CaptureScreen(const std::string& path, std::string& error) override;
    bool IsAndroid() const override { return false; }
    bool KeepRunning() const override { return _keepRunning; }

    // Queues a left-button mouse event at a point of the logical screen, exactly as a mouse over
    // the window would deliver it; the next PollInput reads it. A point far off the window is
    // held within one window beyond each edge; false for one that is not finite.
    bool PushPointer(PointerAction action, Vec2 logicalPoint);
    const Letterbox& View() const { return _view; }
    uint32_t WindowId() const;
    bool VsyncActive() const { return _vsync; }
    std::string RendererName() const;
    int64_t PresentedFrames() const { return _presentedFrames; }
    size_t LastDrawCount() const;
    // Waits for the loading thread's sound part if it has not finished.
    bool SoundAvailable();
    // Milliseconds of CPU time of each frame since the last call, from reading input to the
    // end of presenting (measurement for benchmarks).
    std::vector<float> TakeFrameTimes();
    // The most pictures one frame drew since the last TakeFrameTimes.
    size_t PeakDrawCount() const { return _peakDrawCount; }
    // The most particles one frame drew since the last TakeFrameTimes.
    size_t PeakParticleCount() const { return _peakParticleCount; }
    // The next frame draws every pixel rather than where it differs from the frame before (as
    // after the window was exposed); a check of the partial drawing compares the two.
    void RedrawWholeNextFrame() { _redrawWhole = true; }
    // The rectangles of the drawable the last frame drew.
    const std::vector<SDL_Rect>& LastDamage() const;
    // Wall-clock time of the first presented frame, milliseconds since 1970.
    std::optional<int64_t> FirstPresentUnixMilliseconds() const { return _firstPresentUnixMs; }

private:
    void HandleEvent(const SDL_Event& event);
    void UpdateView();
    // Draws the whole frame into the back buffer without presenting it.
    void Render(World& world);
    // The logical screen's area in whole drawable pixels.
    SDL_Rect ViewportPixels() const;
    void PlaceWindow();
    // A gamepad SDL reports as added, by device index; devices SDL cannot map are left alone.
    void OpenController(int deviceIndex);
    // Starts text and sound loading on a thread of its own, once.
    void StartLoading();
    // Main thread, after the first present (or at PrepareClips once it is past).
    void StartPreparingClips();
    // After each presented frame until it has run: gamepads, and the loading if it waits for
    // the first frame.
    void StartAfterFirstFrame();

    Options _options;
    bool _videoStarted = false;
    SdlWindowPtr _window;
    SdlRendererPtr _renderer;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<SdlPainter> _painter;
    std::unique_ptr<TextCache> _text;
    std::unique_ptr<SoundPlayer> _sound;
    std::unique_ptr<UiDrawer> _ui;
    std::vector<SdlGameControllerPtr> _controllers;
    // Held around every SDL subsystem start that may overlap the loading thread's.
    std::mutex _subsystemStart;
    std::thread _loader;
    std::vector<std::shared_ptr<AudioClip>> _clipsToPrepare;
    std::thread _clipPreparer;
    bool _loadingStarted = false;
    bool _startedAfterFirstFrame = false;
    WorldDrawer _worldDrawer;
    Letterbox _view;
    bool _vsync = false;
    Display _display = Display::Windowed;
    bool _keepRunning = true;
    bool _mouseHeld = false;
    std::optional<SDL_FingerID> _finger;
    int64_t _presentedFrames = 0;
    // CPU time of the main thread when the frame began, in milliseconds.
    double _frameStartCpuMs = 0;
    bool _frameStarted = false;
    std::vector<float> _frameTimes;
    size_t _peakDrawCount = 0;
    size_t _peakParticleCount = 0;
    std::optional<int64_t> _firstPresentUnixMs;
    // What the drawable shows: drawn whole next, or the view and bars it was last drawn for.
    bool _redrawWhole = true;
    SDL_Rect _drawnClip{0, 0, 0, 0};
    int _drawnWidth = 0;
    int _drawnHeight = 0;
    Rgba _drawnBars;
};
