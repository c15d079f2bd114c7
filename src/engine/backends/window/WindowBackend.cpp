#include "engine/backends/window/WindowBackend.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/assets/Assets.h"
#include "engine/backends/window/RendererChoice.h"
#include "engine/backends/window/ScopedEnvironment.h"
#include "engine/backends/window/SdlPainter.h"
#include "engine/backends/window/SoundPlayer.h"
#include "engine/backends/window/TextCache.h"
#include "engine/backends/window/TextureCache.h"
#include "engine/backends/window/UiDrawer.h"
#include "engine/backends/window/WindowBackdrop.h"
#include "engine/platform/PngFile.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// CPU time this thread has used, in milliseconds: a frame's share, unlike the wall clock, leaves
// out the time the thread waited (for the X server, or for a core other work held).
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
constexpr float DISPLAY_FILL = 0.9f;
constexpr size_t MAX_FRAME_TIMES = 1 << 20;

// The game's key for a gamepad button: the D-pad moves, A presses, B and Start go back, the
// shoulders cycle.
const char* KeyOfButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "Right";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "Down";
    case SDL_CONTROLLER_BUTTON_A:
        return "Return";
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
        return "Escape";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "Tab";
    default:
        return nullptr;
    }
}

// Held arrow keys repeat, so the aim can be walked across the board; other keys act once.
bool Repeats(SDL_Keycode key) {
    return key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN;
}

// Whether this process may run on more than one core: a loading thread started beside the
// window's start then takes no time from it.
bool HasSpareCore() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    return sched_getaffinity(0, sizeof(cores), &cores) == 0 && CPU_COUNT(&cores) > 1;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::error_code error;
    for (std::string_view rest = path; !rest.empty();) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty() &&
            std::filesystem::exists(std::filesystem::path(folder) / program, error))
            return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

// What SDL's video start reads from the environment, set so that it skips work this game has
// no use for, which costs most of its start under X:
// - the X input method opened in the user's locale parses that locale's whole compose table
//   (thousands of lines); the game reads keys, never composed text, so it opens in the C locale;
// - without a session bus address, D-Bus looks for the user's bus in the runtime folder and
//   then tries to launch one by running dbus-launch, which forks this process; where neither
//   is there that attempt can only fail, so it is told at once that there is no bus (a bus
//   that is there keeps the screen saver held off while the game plays).
bool SessionBusReachable() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    std::error_code error;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime &&
        std::filesystem::exists(std::filesystem::path(runtime) / "bus", error))
        return true;
    return OnPath("dbus-launch");
}

// The software renderer draws into the window's pixel buffer (shared with the X server), which
// the system hands out a page at a time as each page is first written: the first frame fills the
// whole window, one fault for each of its ~500 pages. Made present in one call they cost about
// half. A system that cannot (Linux before 5.14) refuses the call, and the pages fault in as the
// first frame draws them.
void PrefaultWindowPixels(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || !surface->pixels || surface->pitch <= 0 || surface->h <= 0)
        return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<uintptr_t>(surface->pixels);
    const uintptr_t start = first & ~(page - 1);
    const uintptr_t end =
        first + static_cast<uintptr_t>(surface->pitch) * static_cast<uintptr_t>(surface->h);
    madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}

void SkipUnusedVideoStart(ScopedEnvironment& environment) {
    environment.Set("LC_ALL", "C");
    if (!SessionBusReachable())
        environment.Set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}
} // namespace

WindowBackend::WindowBackend() : WindowBackend(Options{}) {}

WindowBackend::WindowBackend(Options options) : _options(std::move(options)) {}

WindowBackend::~WindowBackend() {
    if (_loader.joinable())
        _loader.join();
    if (_clipPreparer.joinable())
        _clipPreparer.join();
    _controllers.clear();
    _ui.reset();
    _text.reset();
    _sound.reset();
    _painter.reset();
    _textures.reset();
    _renderer.reset();
    _window.reset();
    if (_videoStarted)
        SDL_Quit();
}

bool WindowBackend::Open(std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    {
        // Before any thread of the game's runs, as the environment is changed meanwhile.
        ScopedEnvironment environment;
        SkipUnusedVideoStart(environment);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return false;
        }
    }
    _videoStarted = true;
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    PlaceWindow();
    const Uint32 fullscreen =
        _options.display == Display::Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    _window.reset(SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, _options.width, _options.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | fullscreen));
    if (!_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    _display = _options.display;
    SDL_SetWindowMinimumSize(_window.get(), Screen::DEFAULT_WIDTH / 4, Screen::DEFAULT_HEIGHT / 4);
    _renderer = RendererChoice::Make(_window.get(), _options.vsync);
    if (!_renderer) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer.get(), &info) == 0)
        _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);

    _textures = std::make_unique<TextureCache>(_renderer.get());
    _painter =
        std::make_unique<SdlPainter>(_renderer.get(), *_textures, RendererName() == "software");
    if (_painter->Software()) {
        // The software renderer's frames reach the X server as copies into the window. Filled
        // first, the window is memory the server has touched by the time the first frame is
        // copied, and the server fills it while this program makes that frame: under Xvfb the
        // first copy took 3 ms into untouched memory, 1.8 ms into filled memory. The colour is
        // what a frame without a camera is cleared to.
        const Rgba backdrop = Camera::DEFAULT_BACKGROUND;
        WindowBackdrop::Fill(_window.get(), SDL_Color{SdlPainter::Channel(backdrop.r),
                                                      SdlPainter::Channel(backdrop.g),
                                                      SdlPainter::Channel(backdrop.b), 255});
        PrefaultWindowPixels(_window.get());
    }
    const std::string fonts =
        _options.fontFolder.empty() ? Assets::Root() + "/fonts" : _options.fontFolder;
    _text = std::make_unique<TextCache>(_renderer.get(), fonts, *_painter);
    _sound = std::make_unique<SoundPlayer>(_subsystemStart);
    _ui = std::make_unique<UiDrawer>(*_text);
    UpdateView();
    if (HasSpareCore())
        StartLoading();
    return true;
}

void WindowBackend::StartLoading() {
    if (_loadingStarted)
        return;
    _loadingStarted = true;
    // Text first: the first panels show text long before any clip plays.
    try {
        _loader = std::thread([text = _text.get(), sound = _sound.get()] {
            text->Prepare();
            sound->Prepare();
            // SDL keeps an error buffer for each thread that set an error; its own threads free
            // theirs as they end, this one does it here.
            SDL_TLSCleanup();
        });
    } catch (const std::system_error& failure) {
        // Text and sound then load where they are first used, on this thread.
        Log::Warning(std::string("[window] no loading thread, text and sound load when first "
                                 "used: ") +
                     failure.what());
    }
}

void WindowBackend::PrepareClips(std::vector<std::shared_ptr<AudioClip>> clips) {
    _clipsToPrepare.insert(_clipsToPrepare.end(), clips.begin(), clips.end());
    if (_firstPresentUnixMs)
        StartPreparingClips();
}

void WindowBackend::StartPreparingClips() {
    if (!_sound || _clipsToPrepare.empty() || _clipPreparer.joinable())
        return;
    try {
        _clipPreparer = std::thread([sound = _sound.get(), clips = _clipsToPrepare] {
            for (const auto& clip : clips)
                sound->Warm(clip);
            SDL_TLSCleanup();
        });
        _clipsToPrepare.clear();
    } catch (const std::system_error& failure) {
        _clipsToPrepare.clear();
        Log::Warning(std::string("[window] no thread for the sounds, each is made when first "
                                 "played: ") +
                     failure.what());
    }
}

void WindowBackend::StartAfterFirstFrame() {
    StartLoading();
    StartPreparingClips();
    // The loading thread may be starting the audio: the gamepads wait for a later frame rather
    // than this frame waiting for the audio device.
    const std::unique_lock<std::mutex> starting(_subsystemStart, std::try_to_lock);
    if (!starting.owns_lock())
        return;
    _startedAfterFirstFrame = true;
    // Gamepads are optional: without them the keyboard and the pointer still play. Pads
    // plugged in before are reported as added at the next PollInput.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("[window] no gamepads: ") + SDL_GetError());
}

void WindowBackend::PlaceWindow() {
    if (!_options.fitToDisplay)
        return;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0)
        return;
    const float width = static_cast<float>(_options.width);
    const float height = static_cast<float>(_options.height);
    const float fit = std::min(static_cast<float>(usable.w) * DISPLAY_FILL / width,
                               static_cast<float>(usable.h) * DISPLAY_FILL / height);
    if (fit >= 1)
        return;
    _options.width = std::max(1, static_cast<int>(width * fit));
    _options.height = std::max(1, static_cast<int>(height * fit));
}

void WindowBackend::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    SdlGameControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
    if (!controller) {
        Log::Warning(std::string("[window] cannot open gamepad: ") + SDL_GetError());
        return;
    }
    _controllers.push_back(std::move(controller));
}

void WindowBackend::SetDisplay(Display display) {
    if (!_window || display == _display)
        return;
    const Uint32 flags = display == Display::Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    if (SDL_SetWindowFullscreen(_window.get(), flags) != 0) {
        Log::Warning(std::string("[window] cannot switch full screen: ") + SDL_GetError());
        return;
    }
    _display = display;
    UpdateView();
}

uint32_t WindowBackend::WindowId() const {
    return _window ? SDL_GetWindowID(_window.get()) : 0;
}

std::string WindowBackend::RendererName() const {
    SDL_RendererInfo info{};
    if (!_renderer || SDL_GetRendererInfo(_renderer.get(), &info) != 0)
        return "";
    return info.name;
}

size_t WindowBackend::LastDrawCount() const {
    return _worldDrawer.LastDrawCount() + (_ui ? _ui->LastDrawCount() : 0);
}

const std::vector<SDL_Rect>& WindowBackend::LastDamage() const {
    static const std::vector<SDL_Rect> NONE;
    return _painter ? _painter->LastDamage() : NONE;
}

bool WindowBackend::SoundAvailable() {
    return _sound && _sound->Available();
}

void WindowBackend::UpdateView() {
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(_window.get(), &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(_renderer.get(), &pixelWidth, &pixelHeight) != 0) {
        pixelWidth = windowWidth;
        pixelHeight = windowHeight;
    }
    _view = Letterbox(Screen::Width(), Screen::Height(), windowWidth, windowHeight, pixelWidth,
                      pixelHeight);
    if (_painter)
        _painter->SetView(_view);
}

void WindowBackend::FitScreen() {
    if (!_window)
        return;
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(_window.get(), &windowWidth, &windowHeight);
    Screen::FitTo(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    UpdateView();
}

void WindowBackend::PollInput() {
    if (!_window)
        return;
    _frameStartCpuMs = ThreadCpuMilliseconds();
    _frameStarted = true;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
}

void WindowBackend::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        _keepRunning = false;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            _keepRunning = false;
        } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            KeyValueStore::Current().RequestSync();
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The app going to the background: the store syncs at the end of this frame.
            KeyValueStore::Current().RequestSync();
            if (_mouseHeld || _finger)
                Input::CancelPointer();
            _mouseHeld = false;
            _finger.reset();
            Input::SetTouch(std::nullopt);
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            UpdateView();
        }
        // Shown, exposed, resized, restored: the window's pixels may be gone.
        if (event.window.event != SDL_WINDOWEVENT_ENTER &&
            event.window.event != SDL_WINDOWEVENT_LEAVE &&
            event.window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
            event.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
            event.window.event != SDL_WINDOWEVENT_MOVED)
            _redrawWhole = true;
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11) {
            if (!event.key.repeat)
                SetDisplay(_display == Display::Fullscreen ? Display::Windowed
                                                           : Display::Fullscreen);
        } else if (!event.key.repeat || Repeats(event.key.keysym.sym))
            if (auto name = Input::KnownKeyName(SDL_GetKeyName(event.key.keysym.sym)))
                Input::PressKey(*name);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        OpenController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        _controllers.erase(
            std::remove_if(_controllers.begin(), _controllers.end(),
                           [&](const SdlGameControllerPtr& controller) {
                               return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                                          controller.get())) == event.cdevice.which;
                           }),
            _controllers.end());
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (const char* key = KeyOfButton(event.cbutton.button))
            Input::PressKey(key);
        break;
    // Mouse events that SDL makes up from touches are skipped: the finger events below carry them.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
            !_finger) {
            _mouseHeld = true;
            Input::PressPointer(_view.WindowToLogical(static_cast<float>(event.button.x),
                                                      static_cast<float>(event.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && !_finger)
            Input::MovePointer(_view.WindowToLogical(static_cast<float>(event.motion.x),
                                                     static_cast<float>(event.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
            _mouseHeld) {
            _mouseHeld = false;
            Input::ReleasePointer(_view.WindowToLogical(static_cast<float>(event.button.x),
                                                        static_cast<float>(event.button.y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(_window.get(), &windowWidth, &windowHeight);
        const Vec2 at = _view.WindowToLogical(event.tfinger.x * static_cast<float>(windowWidth),
                                              event.tfinger.y * static_cast<float>(windowHeight));
        if (event.type == SDL_FINGERDOWN) {
            if (_finger || _mouseHeld)
                break;
            _finger = event.tfinger.fingerId;
            Input::SetTouch(static_cast<int>(event.tfinger.fingerId));
            Input::PressPointer(at);
        } else if (_finger && *_finger == event.tfinger.fingerId) {
            if (event.type == SDL_FINGERMOTION) {
                Input::MovePointer(at);
            } else {
                Input::ReleasePointer(at);
                Input::SetTouch(std::nullopt);
                _finger.reset();
            }
        }
        break;
    }
    default:
        break;
    }
}

bool WindowBackend::PushPointer(PointerAction action, Vec2 logicalPoint) {
    if (!_window)
        return false;
    const Vec2 at = _view.LogicalToWindow(logicalPoint);
    // SDL carries whole window pixels: a coordinate far off the window would not round to one,
    // and one that is not finite names no place at all.
    const std::optional<float> windowX = Input::WithinReach(at.x, _view.WindowWidth());
    const std::optional<float> windowY = Input::WithinReach(at.y, _view.WindowHeight());
    if (!windowX || !windowY)
        return false;
    SDL_Event event{};
    const int x = static_cast<int>(std::lround(*windowX));
    const int y = static_cast<int>(std::lround(*windowY));
    if (action == PointerAction::Move) {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = WindowId();
        event.motion.which = 0;
        event.motion.state = _mouseHeld ? SDL_BUTTON_LMASK : 0;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.type = action == PointerAction::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = WindowId();
        event.button.which = 0;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = action == PointerAction::Press ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    event.common.timestamp = SDL_GetTicks();
    return SDL_PushEvent(&event) == 1;
}

void WindowBackend::Render(World& world) {
    SDL_Renderer* renderer = _renderer.get();
    const Rgba background = Camera::MainBackground();
    const Rgba bars = _view.BarColour(background);
    const SDL_Rect clip = ViewportPixels();
    SDL_RenderSetClipRect(renderer, nullptr);
    // The software renderer draws into the window's own pixels, which stay as they were left
    // until the window changes its size or has to be drawn again.
    const bool keeps = _painter->Software() && !_redrawWhole &&
                       SDL_RectEquals(&clip, &_drawnClip) && _view.PixelWidth() == _drawnWidth &&
                       _view.PixelHeight() == _drawnHeight && bars == _drawnBars;
    const SdlPainter::Redraw redraw =
        keeps ? SdlPainter::Redraw::Changes : SdlPainter::Redraw::Whole;
    _redrawWhole = false;
    _drawnClip = clip;
    _drawnWidth = _view.PixelWidth();
    _drawnHeight = _view.PixelHeight();
    _drawnBars = bars;
    // Every pixel is filled once: the bars in their colour, the screen in the background (or by
    // a backdrop covering it, see SdlPainter::BeginFrame).
    if (_view.HasBars() && redraw == SdlPainter::Redraw::Whole) {
        SDL_SetRenderDrawColor(renderer, SdlPainter::Channel(bars.r), SdlPainter::Channel(bars.g),
                               SdlPainter::Channel(bars.b), 255);
        const int right = clip.x + clip.w;
        const int bottom = clip.y + clip.h;
        const SDL_Rect barsAround[] = {
            {0, 0, _view.PixelWidth(), clip.y},
            {0, bottom, _view.PixelWidth(), _view.PixelHeight() - bottom},
            {0, clip.y, clip.x, clip.h},
            {right, clip.y, _view.PixelWidth() - right, clip.h}};
        for (const SDL_Rect& bar : barsAround)
            if (bar.w > 0 && bar.h > 0)
                SDL_RenderFillRect(renderer, &bar);
    }
    _painter->BeginFrame(background, clip,
                         _view.HasBars() ? SdlPainter::BackgroundScope::Viewport
                                         : SdlPainter::BackgroundScope::WholeDrawable);
    _worldDrawer.Draw(world, *_painter);
    _ui->Draw(world, *_painter);
    _painter->EndFrame(redraw);
    SDL_RenderSetClipRect(renderer, nullptr);
}

SDL_Rect WindowBackend::ViewportPixels() const {
    const Letterbox::Rect& area = _view.Viewport();
    return SDL_Rect{static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                    static_cast<int>(std::lround(area.width)),
                    static_cast<int>(std::lround(area.height))};
}

void WindowBackend::Present(World& world) {
    if (!_renderer)
        return;
    UpdateView();
    Render(world);
    SDL_RenderPresent(_renderer.get());
    ++_presentedFrames;
    _text->EndFrame();
    _textures->EndFrame();
    if (!_firstPresentUnixMs)
        _firstPresentUnixMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
    if (_frameStarted && _frameTimes.size() < MAX_FRAME_TIMES)
        _frameTimes.push_back(static_cast<float>(ThreadCpuMilliseconds() - _frameStartCpuMs));
    _frameStarted = false;
    _peakDrawCount = std::max(_peakDrawCount, LastDrawCount());
    _peakParticleCount = std::max(_peakParticleCount, _worldDrawer.LastParticleCount());
    if (!_startedAfterFirstFrame)
        StartAfterFirstFrame();
}

std::vector<float> WindowBackend::TakeFrameTimes() {
    std::vector<float> times;
    times.swap(_frameTimes);
    _peakDrawCount = 0;
    _peakParticleCount = 0;
    return times;
}

void WindowBackend::PlayClip(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) {
    (void)position;
    if (_sound)
        _sound->Play(clip, volume);
}

bool WindowBackend::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("[platform] cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool WindowBackend::CaptureScreen(const std::string& path, std::string& error) {
    World* world = World::CurrentOrNull();
    if (!_renderer || !world || _presentedFrames == 0) {
        error = "no frame has been presented yet";
        return false;
    }
    // What was presented is gone from the back buffer once it is shown: the same world is drawn
    // again, unpresented, and read back from the logical screen's area.
    Render(*world);
    const SDL_Rect rect = ViewportPixels();
    SdlSurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 24, SDL_PIXELFORMAT_RGB24));
    if (!surface) {
        error = std::string("cannot make the picture: ") + SDL_GetError();
        return false;
    }
    if (SDL_RenderReadPixels(_renderer.get(), &rect, SDL_PIXELFORMAT_RGB24, surface->pixels,
                             surface->pitch) != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    return PngFile::Write(path, rect.w, rect.h, PngFile::Channels::Rgb,
                          static_cast<const uint8_t*>(surface->pixels),
                          static_cast<size_t>(surface->pitch), error);
}
