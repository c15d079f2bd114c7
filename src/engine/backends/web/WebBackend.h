#pragma once

#include "base/Vec2.h"
#include "engine/Backend.h"
#include "engine/render/WorldDrawList.h"

#include <emscripten/html5.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AudioClip;
class Camera;
class Texture;
struct UIDrawItem;

// The browser backend: a Canvas 2D context on the page's canvas, its backing store sized to the
// canvas's CSS size times the device pixel ratio, the logical screen letterboxed into it; the
// mouse's left button and the first finger as the primary pointer, letter keys, Web Audio for
// clips, new tabs for links. Every drawing call goes to JavaScript through the functions at the
// top of WebBackend.cpp.
class WebBackend : public Backend {
public:
    // `canvasSelector` names the canvas, e.g. "#canvas".
    explicit WebBackend(std::string canvasSelector = "#canvas");
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // First thing in a frame: the pointer, touch and key events that arrived since the last
    // frame go into Input, in the order they came.
    void PollInput() override;
    // After the GUI pass: world, particles and UI onto the canvas.
    void Present(World& world) override;
    void PlayClip(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) override;
    bool OpenUrl(const std::string& url) override;
    bool CaptureScreen(const std::string& path, std::string& error) override;
    bool IsAndroid() const override { return _android; }

    int64_t PresentedFrames() const { return _presentedFrames; }
    // Canvas pixels per logical pixel; the backing store's size; canvas pixels per CSS pixel.
    float Scale() const { return _scale; }
    int CanvasWidth() const { return _pixelWidth; }
    int CanvasHeight() const { return _pixelHeight; }
    float PixelRatio() const { return _cssToPixel; }
    // A point of the logical screen (y up) in CSS pixels from the canvas's top-left corner,
    // where a pointer would touch it.
    Vec2 LogicalToCss(Vec2 logical) const;

private:
    struct PointerEvent {
        enum class Kind { Press, Move, Release, Cancel, Key } kind = Kind::Move;
        Vec2 position;
        std::optional<int> touch;
        char key = 0;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> source;
        uint64_t version = 0;
        int id = 0;
    };
    struct ClipEntry {
        std::weak_ptr<AudioClip> source;
        int id = 0;
        // Its AudioBuffer exists; made once the page has an audio context.
        bool made = false;
    };

    // Input callbacks of emscripten/html5.h, run by the browser between frames; `self` is this
    // backend. They only queue events, which PollInput hands to Input.
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnBlur(int type, const EmscriptenFocusEvent* event, void* self);

    // Resizes the canvas's backing store to its CSS size × devicePixelRatio and recomputes the
    // letterbox.
    void UpdateView();
    // The page may start sound only inside a user gesture: the first press wakes the audio.
    void UnlockAudio();
    // A point in CSS pixels of the canvas to the logical screen (y up).
    Vec2 CssToLogical(float x, float y) const;
    // Logical screen (y up) to canvas pixels (y down).
    Vec2 LogicalToPixel(Vec2 logical) const;
    int TextureId(const std::shared_ptr<Texture>& texture);
    int ClipId(const std::shared_ptr<AudioClip>& clip);
    void Prune();
    void DrawWorld(World& world);
    void DrawUi(World& world);
    void DrawImage(const UIDrawItem& item);
    void DrawText(const UIDrawItem& item);

    std::string _canvasSelector;
    bool _android = false;
    std::vector<PointerEvent> _events;
    bool _mouseHeld = false;
    std::optional<int> _finger;
    int _pixelWidth = 1, _pixelHeight = 1;
    float _scale = 1;
    float _viewX = 0, _viewY = 0;
    float _cssLeft = 0, _cssTop = 0;
    float _cssToPixel = 1;
    bool _canvasReady = false;
    bool _audioFailureLogged = false;
    std::map<const Texture*, TextureEntry> _textures;
    std::map<const AudioClip*, ClipEntry> _clips;
    int _nextTextureId = 1;
    int _nextClipId = 1;
    std::vector<WorldDrawList::Item> _worldItems;
    int64_t _presentedFrames = 0;
};
