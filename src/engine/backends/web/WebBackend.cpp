#include "engine/backends/web/WebBackend.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/widgets/UIDrawList.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

// The page side. bp_canvas_init keeps everything on Module.bp: the canvas, its context, the
// uploaded textures (an offscreen canvas each, with tinted copies made on demand) and the audio
// buffers. Positions are canvas pixels, y down; colours 0..1.
EM_JS(int, bp_canvas_init, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas)
        return 0;
    var bp = {
        canvas : canvas,
        ctx : canvas.getContext("2d", {alpha : false}),
        textures : {},
        clips : {},
        audio : null
    };
    function byte(v) {
        return Math.max(0, Math.min(255, Math.round(v * 255)));
    }
    bp.rgba = function(r, g, b, a) {
        return "rgba(" + byte(r) + "," + byte(g) + "," + byte(b) + "," + a + ")";
    };
    bp.tinted = function(id, r, g, b) {
        var t = bp.textures[id];
        if (!t)
            return null;
        var R = byte(r), G = byte(g), B = byte(b);
        if (R == = 255 && G == = 255 && B == = 255)
            return t.canvas;
        var key = (R << 16) | (G << 8) | B;
        var hit = t.tints.get(key);
        if (hit)
            return hit;
        if (t.tints.size >= 64)
            t.tints.clear();
        var c = document.createElement("canvas");
        c.width = t.canvas.width;
        c.height = t.canvas.height;
        var x = c.getContext("2d");
        x.drawImage(t.canvas, 0, 0);
        x.globalCompositeOperation = "multiply";
        x.fillStyle = "rgb(" + R + "," + G + "," + B + ")";
        x.fillRect(0, 0, c.width, c.height);
        x.globalCompositeOperation = "destination-in";
        x.drawImage(t.canvas, 0, 0);
        t.tints.set(key, c);
        return c;
    };
    bp.begin = function(id, a) {
        var ctx = bp.ctx;
        ctx.save();
        ctx.globalAlpha = Math.max(0, Math.min(1, a));
        ctx.imageSmoothingEnabled = bp.textures[id] ? bp.textures[id].smooth : true;
        return ctx;
    };
    Module.bp = bp;
    return 1;
});

EM_JS(int, bp_is_android, (), { return / Android / i.test(navigator.userAgent) ? 1 : 0; });

// Fills out[0..5] with the canvas's CSS left, top, width, height and its backing store's width
// and height, which it first sets to the CSS size times the device pixel ratio.
EM_JS(void, bp_canvas_measure, (float* out), {
    var c = Module.bp.canvas;
    var rect = c.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    var width = Math.max(1, Math.round(rect.width * ratio));
    var height = Math.max(1, Math.round(rect.height * ratio));
    if (c.width != = width || c.height != = height) {
        c.width = width;
        c.height = height;
    }
    HEAPF32[(out >> 2) + 0] = rect.left;
    HEAPF32[(out >> 2) + 1] = rect.top;
    HEAPF32[(out >> 2) + 2] = Math.max(1, rect.width);
    HEAPF32[(out >> 2) + 3] = Math.max(1, rect.height);
    HEAPF32[(out >> 2) + 4] = width;
    HEAPF32[(out >> 2) + 5] = height;
});

// Clears to the bars' shade, paints the logical screen's area and clips the frame to it.
EM_JS(void, bp_frame_begin,
      (float shadeR, float shadeG, float shadeB, float r, float g, float b, float x, float y,
       float w, float h),
      {
          var bp = Module.bp;
          var ctx = bp.ctx;
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.globalAlpha = 1;
          ctx.globalCompositeOperation = "source-over";
          ctx.fillStyle = bp.rgba(shadeR, shadeG, shadeB, 1);
          ctx.fillRect(0, 0, bp.canvas.width, bp.canvas.height);
          ctx.fillStyle = bp.rgba(r, g, b, 1);
          ctx.fillRect(x, y, w, h);
          ctx.save();
          ctx.beginPath();
          ctx.rect(x, y, w, h);
          ctx.clip();
      });

EM_JS(void, bp_frame_end, (), { Module.bp.ctx.restore(); });

// Engine pixels come bottom row first; the canvas wants the top row first.
EM_JS(void, bp_texture_upload,
      (int id, int width, int height, const unsigned char* pixels, int smooth), {
          var bp = Module.bp;
          var t = bp.textures[id];
          if (!t || t.canvas.width != = width || t.canvas.height != = height) {
              var c = document.createElement("canvas");
              c.width = width;
              c.height = height;
              t = {canvas : c, tints : new Map(), smooth : true};
              bp.textures[id] = t;
          }
          t.smooth = !!smooth;
          t.tints.clear();
          var x = t.canvas.getContext("2d");
          var image = x.createImageData(width, height);
          var row = width * 4;
          for (var y = 0; y < height; ++y)
              image.data.set(
                  HEAPU8.subarray(pixels + (height - 1 - y) * row, pixels + (height - y) * row),
                  y * row);
          x.putImageData(image, 0, 0);
      });

EM_JS(void, bp_texture_free, (int id), { delete Module.bp.textures[id]; });

// `angle` in radians, clockwise on the canvas, about (ax, ay); a flip mirrors the picture inside
// its rectangle.
EM_JS(void, bp_draw_image,
      (int id, float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh,
       float angle, float ax, float ay, int flipX, int flipY, float r, float g, float b, float a),
      {
          var bp = Module.bp;
          var source = bp.tinted(id, r, g, b);
          if (!source || sw <= 0 || sh <= 0)
              return;
          var ctx = bp.begin(id, a);
          if (angle != = 0) {
              ctx.translate(ax, ay);
              ctx.rotate(angle);
              ctx.translate(-ax, -ay);
          }
          if (flipX || flipY) {
              ctx.translate(dx + dw / 2, dy + dh / 2);
              ctx.scale(flipX ? -1 : 1, flipY ? -1 : 1);
              ctx.translate(-(dx + dw / 2), -(dy + dh / 2));
          }
          ctx.drawImage(source, sx, sy, sw, sh, dx, dy, dw, dh);
          ctx.restore();
      });

// Nine pieces: the corners kept at `tb` pixels (sb texture pixels), edges and centre stretched.
EM_JS(void, bp_draw_sliced,
      (int id, float sx, float sy, float sw, float sh, float sb, float dx, float dy, float dw,
       float dh, float tb, float r, float g, float b, float a),
      {
          var bp = Module.bp;
          var source = bp.tinted(id, r, g, b);
          if (!source)
              return;
          var ctx = bp.begin(id, a);
          sb = Math.max(0, Math.min(Math.round(sb), Math.floor(Math.min(sw, sh) / 2)));
          tb = Math.min(tb, dw / 2, dh / 2);
          if (sb <= 0 || tb <= 0) {
              ctx.drawImage(source, sx, sy, sw, sh, dx, dy, dw, dh);
          } else {
              var xs = [ sx, sx + sb, sx + sw - sb, sx + sw ],
                  ys = [ sy, sy + sb, sy + sh - sb, sy + sh ];
              var xt = [ dx, dx + tb, dx + dw - tb, dx + dw ],
                  yt = [ dy, dy + tb, dy + dh - tb, dy + dh ];
              for (var row = 0; row < 3; ++row)
                  for (var column = 0; column < 3; ++column) {
                      var pw = xs[column + 1] - xs[column], ph = ys[row + 1] - ys[row];
                      var tw = xt[column + 1] - xt[column], th = yt[row + 1] - yt[row];
                      if (pw > 0 && ph > 0 && tw > 0 && th > 0)
                          ctx.drawImage(source, xs[column], ys[row], pw, ph, xt[column], yt[row],
                                        tw, th);
                  }
          }
          ctx.restore();
      });

// A pie of `fill` of the full turn, clockwise from the top, cut out of the picture.
EM_JS(void, bp_draw_radial,
      (int id, float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh,
       float fill, float r, float g, float b, float a),
      {
          var bp = Module.bp;
          var source = bp.tinted(id, r, g, b);
          if (!source)
              return;
          var ctx = bp.begin(id, a);
          var cx = dx + dw / 2, cy = dy + dh / 2;
          ctx.beginPath();
          ctx.moveTo(cx, cy);
          ctx.arc(cx, cy, Math.hypot(dw, dh), -Math.PI / 2, -Math.PI / 2 + fill * 2 * Math.PI,
                  false);
          ctx.closePath();
          ctx.clip();
          ctx.drawImage(source, sx, sy, sw, sh, dx, dy, dw, dh);
          ctx.restore();
      });

EM_JS(void, bp_fill_rect, (float x, float y, float w, float h, float r, float g, float b, float a),
      {
          var bp = Module.bp;
          bp.ctx.fillStyle = bp.rgba(r, g, b, Math.max(0, Math.min(1, a)));
          bp.ctx.fillRect(x, y, w, h);
      });

// Text in the shipped font (the page loads it as "BPSans"), broken at spaces to fit `wrap`
// pixels when positive and at line breaks, each line aligned by `column` (left, centre, right),
// the block placed in the box by `row` (top, middle, bottom). Line metrics are the font's: a
// line is 1.164 em high with its baseline 0.928 em below its top.
EM_JS(void, bp_draw_text,
      (const char* textPointer, int size, int bold, float wrap, int column, int row, float x,
       float y, float w, float h, float r, float g, float b, float a),
      {
          var bp = Module.bp;
          var ctx = bp.ctx;
          var text = UTF8ToString(textPointer);
          ctx.save();
          ctx.font = (bold ? "bold " : "") + size + "px BPSans, sans-serif";
          var lines = [];
          text.split("\n").forEach(function(paragraph) {
              if (wrap <= 0 || ctx.measureText(paragraph).width <= wrap) {
                  lines.push(paragraph);
                  return;
              }
              var line = "";
              paragraph.split(" ").forEach(function(word) {
                  var longer = line ? line + " " + word : word;
                  if (line && ctx.measureText(longer).width > wrap) {
                      lines.push(line);
                      line = word;
                  } else {
                      line = longer;
                  }
              });
              lines.push(line);
          });
          var lineHeight = Math.round(size * 1.164);
          var height = lines.length * lineHeight;
          var top = row == = 0 ? y : row == = 1 ? y + (h - height) / 2 : y + h - height;
          var left = column == = 0 ? x : column == = 1 ? x + w / 2 : x + w;
          ctx.textAlign = column == = 0 ? "left" : column == = 1 ? "center" : "right";
          ctx.textBaseline = "alphabetic";
          ctx.globalAlpha = Math.max(0, Math.min(1, a));
          ctx.fillStyle = bp.rgba(r, g, b, 1);
          for (var i = 0; i < lines.length; ++i)
              ctx.fillText(lines[i], Math.round(left),
                           Math.round(top + i * lineHeight + size * 0.928));
          ctx.restore();
      });

// 0 when the page has no Web Audio.
EM_JS(int, bp_audio_unlock, (), {
    var bp = Module.bp;
    try {
        if (!bp.audio) {
            var Context = window.AudioContext || window.webkitAudioContext;
            if (!Context)
                return 0;
            bp.audio = new Context();
        }
        if (bp.audio.state == = "suspended")
            bp.audio.resume();
        return 1;
    } catch (e) {
        return 0;
    }
});

// Makes the clip's AudioBuffer from mono int16 samples; 0 while there is no audio context yet.
EM_JS(int, bp_audio_clip, (int id, const short* samples, int count, int rate), {
    var bp = Module.bp;
    if (!bp.audio || count <= 0)
        return 0;
    var buffer = bp.audio.createBuffer(1, count, rate);
    var data = buffer.getChannelData(0);
    var first = samples >> 1;
    for (var i = 0; i < count; ++i)
        data[i] = HEAP16[first + i] / 32768;
    bp.clips[id] = buffer;
    return 1;
});

EM_JS(void, bp_audio_play, (int id, float volume), {
    var bp = Module.bp;
    var buffer = bp.clips[id];
    if (!bp.audio || !buffer || bp.audio.state != = "running")
        return;
    var source = bp.audio.createBufferSource();
    source.buffer = buffer;
    var gain = bp.audio.createGain();
    gain.gain.value = Math.max(0, Math.min(1, volume));
    source.connect(gain);
    gain.connect(bp.audio.destination);
    source.start();
});

EM_JS(void, bp_audio_free, (int id), { delete Module.bp.clips[id]; });

EM_JS(int, bp_open_url, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});

namespace {
// The bars beside the logical screen: the background, darkened, as in the window.
constexpr float LETTERBOX_SHADE = 0.55f;
// What shows without a camera.
constexpr Rgba DEFAULT_BACKGROUND{0.08f, 0.09f, 0.13f, 1};
constexpr int PRUNE_INTERVAL_FRAMES = 120;
constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;

int Column(TextAnchor anchor) {
    return static_cast<int>(anchor) % 3;
}
int Row(TextAnchor anchor) {
    return static_cast<int>(anchor) / 3;
}
} // namespace

WebBackend::WebBackend(std::string canvasSelector) : _canvasSelector(std::move(canvasSelector)) {
    _canvasReady = bp_canvas_init(_canvasSelector.c_str()) != 0;
    if (!_canvasReady) {
        Log::Error("[web] no canvas '" + _canvasSelector + "' on the page; nothing is drawn");
        return;
    }
    _android = bp_is_android() != 0;
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    const char* canvas = _canvasSelector.c_str();
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &WebBackend::OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                      &WebBackend::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                    &WebBackend::OnMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                    &WebBackend::OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                 &WebBackend::OnBlur);
    UpdateView();
}

WebBackend::~WebBackend() {
    if (_canvasReady)
        emscripten_html5_remove_all_event_listeners();
}

void WebBackend::UpdateView() {
    float measure[6] = {0, 0, 1, 1, 1, 1};
    bp_canvas_measure(measure);
    _cssLeft = measure[0];
    _cssTop = measure[1];
    _pixelWidth = static_cast<int>(measure[4]);
    _pixelHeight = static_cast<int>(measure[5]);
    _cssToPixel = measure[4] / measure[2];
    const float logicalWidth = static_cast<float>(Screen::Width());
    const float logicalHeight = static_cast<float>(Screen::Height());
    _scale = std::min(measure[4] / logicalWidth, measure[5] / logicalHeight);
    _viewX = (measure[4] - _scale * logicalWidth) * 0.5f;
    _viewY = (measure[5] - _scale * logicalHeight) * 0.5f;
}

Vec2 WebBackend::CssToLogical(float x, float y) const {
    const float pixelX = x * _cssToPixel;
    const float pixelY = y * _cssToPixel;
    return Vec2{(pixelX - _viewX) / _scale,
                static_cast<float>(Screen::Height()) - (pixelY - _viewY) / _scale};
}

Vec2 WebBackend::LogicalToPixel(Vec2 logical) const {
    return Vec2{_viewX + logical.x * _scale,
                _viewY + (static_cast<float>(Screen::Height()) - logical.y) * _scale};
}

Vec2 WebBackend::LogicalToCss(Vec2 logical) const {
    const Vec2 pixel = LogicalToPixel(logical);
    return Vec2{pixel.x / _cssToPixel, pixel.y / _cssToPixel};
}

void WebBackend::UnlockAudio() {
    if (bp_audio_unlock() == 0 && !_audioFailureLogged) {
        _audioFailureLogged = true;
        Log::Error("[audio] this browser has no Web Audio, the game runs silent");
    }
}

EM_BOOL WebBackend::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& backend = *static_cast<WebBackend*>(self);
    // Mouse down comes from the canvas, move and up from the whole document.
    const Vec2 at =
        type == EMSCRIPTEN_EVENT_MOUSEDOWN
            ? backend.CssToLogical(static_cast<float>(event->targetX),
                                   static_cast<float>(event->targetY))
            : backend.CssToLogical(static_cast<float>(event->clientX) - backend._cssLeft,
                                   static_cast<float>(event->clientY) - backend._cssTop);
    if (backend._finger)
        return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (event->button != 0)
            return EM_FALSE;
        backend.UnlockAudio();
        backend._mouseHeld = true;
        backend._events.push_back({PointerEvent::Kind::Press, at, std::nullopt, 0});
        return EM_TRUE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        backend._events.push_back({PointerEvent::Kind::Move, at, std::nullopt, 0});
        return EM_FALSE;
    }
    if (event->button == 0 && backend._mouseHeld) {
        backend._mouseHeld = false;
        backend._events.push_back({PointerEvent::Kind::Release, at, std::nullopt, 0});
    }
    return EM_FALSE;
}

EM_BOOL WebBackend::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& backend = *static_cast<WebBackend*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged)
            continue;
        const int id = static_cast<int>(touch.identifier);
        const Vec2 at = backend.CssToLogical(static_cast<float>(touch.targetX),
                                             static_cast<float>(touch.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (backend._finger || backend._mouseHeld)
                continue;
            backend.UnlockAudio();
            backend._finger = id;
            backend._events.push_back({PointerEvent::Kind::Press, at, id, 0});
        } else if (backend._finger && *backend._finger == id) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                backend._events.push_back({PointerEvent::Kind::Move, at, id, 0});
            } else {
                backend._finger.reset();
                const auto kind = type == EMSCRIPTEN_EVENT_TOUCHEND ? PointerEvent::Kind::Release
                                                                    : PointerEvent::Kind::Cancel;
                backend._events.push_back({kind, at, id, 0});
            }
        }
    }
    // Handled: the browser makes no mouse events of its own from the touches.
    return EM_TRUE;
}

EM_BOOL WebBackend::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    (void)type;
    auto& backend = *static_cast<WebBackend*>(self);
    const std::string key = event->key;
    if (event->repeat || key.size() != 1 || !std::isalpha(static_cast<unsigned char>(key[0])) ||
        event->ctrlKey || event->metaKey || event->altKey)
        return EM_FALSE;
    backend._events.push_back(
        {PointerEvent::Kind::Key, Vec2{}, std::nullopt,
         static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])))});
    return EM_FALSE;
}

EM_BOOL WebBackend::OnBlur(int type, const EmscriptenFocusEvent* event, void* self) {
    (void)type;
    (void)event;
    auto& backend = *static_cast<WebBackend*>(self);
    if (backend._mouseHeld || backend._finger)
        backend._events.push_back({PointerEvent::Kind::Cancel, Vec2{}, std::nullopt, 0});
    backend._mouseHeld = false;
    backend._finger.reset();
    return EM_FALSE;
}

void WebBackend::PollInput() {
    // A press and its release in one batch (a quick tap between two frames) would show the game
    // both in the same frame: the release and whatever follows wait for the next frame.
    size_t handled = 0;
    bool pressed = false;
    for (; handled < _events.size(); ++handled) {
        const PointerEvent& event = _events[handled];
        if (event.kind == PointerEvent::Kind::Press) {
            pressed = true;
            if (event.touch)
                Input::SetTouch(event.touch);
            Input::PressPointer(event.position);
        } else if (event.kind == PointerEvent::Kind::Move) {
            Input::MovePointer(event.position);
        } else if (event.kind == PointerEvent::Kind::Release ||
                   event.kind == PointerEvent::Kind::Cancel) {
            if (pressed)
                break;
            if (event.kind == PointerEvent::Kind::Release)
                Input::ReleasePointer(event.position);
            else
                Input::CancelPointer();
            Input::SetTouch(std::nullopt);
        } else {
            Input::PressKey(event.key);
        }
    }
    _events.erase(_events.begin(), _events.begin() + static_cast<std::ptrdiff_t>(handled));
}

int WebBackend::TextureId(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
        return 0;
    TextureEntry& entry = _textures[texture.get()];
    // Another texture may have been made at the address of a freed one.
    if (entry.source.lock() != texture) {
        if (entry.id != 0)
            bp_texture_free(entry.id);
        entry = TextureEntry{texture, 0, _nextTextureId++};
    }
    if (entry.version != texture->Version()) {
        entry.version = texture->Version();
        bp_texture_upload(entry.id, texture->Width(), texture->Height(), texture->Pixels().data(),
                          texture->smoothFiltering ? 1 : 0);
    }
    return entry.id;
}

int WebBackend::ClipId(const std::shared_ptr<AudioClip>& clip) {
    ClipEntry& entry = _clips[clip.get()];
    if (entry.source.lock() != clip) {
        if (entry.id != 0)
            bp_audio_free(entry.id);
        entry = ClipEntry{clip, _nextClipId++, false};
    }
    if (!entry.made)
        entry.made =
            bp_audio_clip(entry.id, clip->Samples().data(),
                          static_cast<int>(clip->Samples().size()), clip->SampleRate()) != 0;
    return entry.made ? entry.id : 0;
}

void WebBackend::Prune() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.source.expired()) {
            bp_texture_free(it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _clips.begin(); it != _clips.end();) {
        if (it->second.source.expired()) {
            bp_audio_free(it->second.id);
            it = _clips.erase(it);
        } else {
            ++it;
        }
    }
}

void WebBackend::Present(World& world) {
    if (!_canvasReady)
        return;
    UpdateView();
    Rgba background = DEFAULT_BACKGROUND;
    if (Handle<Camera> camera = Camera::Main())
        background = camera->backgroundColor;
    bp_frame_begin(background.r * LETTERBOX_SHADE, background.g * LETTERBOX_SHADE,
                   background.b * LETTERBOX_SHADE, background.r, background.g, background.b, _viewX,
                   _viewY, _scale * static_cast<float>(Screen::Width()),
                   _scale * static_cast<float>(Screen::Height()));
    DrawWorld(world);
    DrawUi(world);
    bp_frame_end();
    if (++_presentedFrames % PRUNE_INTERVAL_FRAMES == 0)
        Prune();
}

void WebBackend::DrawWorld(World& world) {
    Handle<Camera> camera = Camera::Main();
    WorldDrawList::Build(world, _worldItems);
    if (!camera)
        return;
    for (const WorldDrawList::Item& item : _worldItems) {
        if (item.sprite) {
            const auto place = WorldDrawList::Place(*item.sprite, *camera);
            const int id = place ? TextureId(item.sprite->sprite->texture) : 0;
            if (!place || id == 0)
                continue;
            const Rgba colour = item.sprite->color;
            const Vec2 topLeft = LogicalToPixel(Vec2{place->left, place->bottom + place->height});
            const float width = place->width * _scale;
            const float height = place->height * _scale;
            if (place->border > 0) {
                bp_draw_sliced(id, place->sourceX, place->sourceY, place->sourceWidth,
                               place->sourceHeight, place->sourceBorder, topLeft.x, topLeft.y,
                               width, height, place->border * _scale, colour.r, colour.g, colour.b,
                               colour.a);
                continue;
            }
            const Vec2 anchor = LogicalToPixel(place->anchor);
            bp_draw_image(id, place->sourceX, place->sourceY, place->sourceWidth,
                          place->sourceHeight, topLeft.x, topLeft.y, width, height,
                          -place->rotation * DEGREES_TO_RADIANS, anchor.x, anchor.y,
                          place->flipX ? 1 : 0, place->flipY ? 1 : 0, colour.r, colour.g, colour.b,
                          colour.a);
            continue;
        }
        const ParticleSystem& system = *item.particles;
        const int id = TextureId(system.mainTexture);
        for (const ParticleSystem::Particle& particle : system.Particles()) {
            const WorldDrawList::ParticlePlace place = WorldDrawList::Place(particle, *camera);
            if (place.color.a <= 0 || place.side <= 0)
                continue;
            const Vec2 centre = LogicalToPixel(place.centre);
            const float side = place.side * _scale;
            const float angle = -place.rotation * DEGREES_TO_RADIANS;
            if (id == 0) {
                bp_fill_rect(centre.x - side * 0.5f, centre.y - side * 0.5f, side, side,
                             place.color.r, place.color.g, place.color.b, place.color.a);
                continue;
            }
            const auto& texture = *system.mainTexture;
            bp_draw_image(id, 0, 0, static_cast<float>(texture.Width()),
                          static_cast<float>(texture.Height()), centre.x - side * 0.5f,
                          centre.y - side * 0.5f, side, side, angle, centre.x, centre.y, 0, 0,
                          place.color.r, place.color.g, place.color.b, place.color.a);
        }
    }
}

void WebBackend::DrawUi(World& world) {
    for (const UIDrawItem& item : UIDrawList::Build(world)) {
        if (item.color.a <= 0)
            continue;
        if (item.kind == UIDrawItem::Kind::Image)
            DrawImage(item);
        else
            DrawText(item);
    }
}

void WebBackend::DrawImage(const UIDrawItem& item) {
    const Vec2 topLeft = LogicalToPixel(Vec2{item.rect.x, item.rect.y + item.rect.height});
    float x = topLeft.x, y = topLeft.y;
    float width = item.rect.width * _scale, height = item.rect.height * _scale;
    const Rgba c = item.color;
    if (!item.sprite) {
        bp_fill_rect(x, y, width, height, c.r, c.g, c.b, c.a);
        return;
    }
    const Sprite& sprite = *item.sprite;
    const int id = TextureId(sprite.texture);
    if (id == 0)
        return;
    const float sourceX = std::round(sprite.rectX);
    const float sourceY =
        std::round(static_cast<float>(sprite.texture->Height()) - sprite.rectY - sprite.rectHeight);
    const float sourceWidth = std::round(sprite.rectWidth);
    const float sourceHeight = std::round(sprite.rectHeight);
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return;
    if (item.preserveAspect && item.imageType != Image::Type::Sliced) {
        const float aspect = sourceWidth / sourceHeight;
        const float fitWidth = std::min(width, height * aspect);
        const float fitHeight = fitWidth / aspect;
        x += (width - fitWidth) * 0.5f;
        y += (height - fitHeight) * 0.5f;
        width = fitWidth;
        height = fitHeight;
    }
    if (item.imageType == Image::Type::Sliced) {
        bp_draw_sliced(id, sourceX, sourceY, sourceWidth, sourceHeight, sprite.border, x, y, width,
                       height, sprite.border * item.scale * _scale, c.r, c.g, c.b, c.a);
        return;
    }
    const float fill =
        item.imageType == Image::Type::Filled ? std::clamp(item.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0)
        return;
    if (item.imageType == Image::Type::Filled && item.fillMethod == Image::FillMethod::Radial360) {
        bp_draw_radial(id, sourceX, sourceY, sourceWidth, sourceHeight, x, y, width, height, fill,
                       c.r, c.g, c.b, c.a);
        return;
    }
    // Cut the same fraction off the picture and off its place on the canvas (both y down).
    float partX = sourceX, partY = sourceY, partWidth = sourceWidth, partHeight = sourceHeight;
    float placeX = x, placeY = y, placeWidth = width, placeHeight = height;
    if (fill < 1 && item.fillMethod == Image::FillMethod::Horizontal) {
        partWidth = std::max(1.0f, std::round(sourceWidth * fill));
        placeWidth = width * fill;
        if (item.fillOrigin == 1) {
            partX = sourceX + sourceWidth - partWidth;
            placeX = x + width - placeWidth;
        }
    } else if (fill < 1) {
        partHeight = std::max(1.0f, std::round(sourceHeight * fill));
        placeHeight = height * fill;
        if (item.fillOrigin == 0) {
            partY = sourceY + sourceHeight - partHeight;
            placeY = y + height - placeHeight;
        }
    }
    bp_draw_image(id, partX, partY, partWidth, partHeight, placeX, placeY, placeWidth, placeHeight,
                  0, 0, 0, 0, 0, c.r, c.g, c.b, c.a);
}

void WebBackend::DrawText(const UIDrawItem& item) {
    if (item.text.empty())
        return;
    const Vec2 topLeft = LogicalToPixel(Vec2{item.rect.x, item.rect.y + item.rect.height});
    const float width = item.rect.width * _scale;
    const float height = item.rect.height * _scale;
    const int size =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(item.fontSize) * _scale)));
    // GUI labels keep to one line unless they carry their own breaks.
    const float wrap = item.kind == UIDrawItem::Kind::Text ? std::floor(width) : 0.0f;
    const Rgba c = item.color;
    bp_draw_text(item.text.c_str(), size, item.bold ? 1 : 0, wrap, Column(item.alignment),
                 Row(item.alignment), topLeft.x, topLeft.y, width, height, c.r, c.g, c.b, c.a);
}

void WebBackend::PlayClip(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) {
    (void)position;
    if (!_canvasReady || !clip || clip->Samples().empty() || clip->SampleRate() <= 0)
        return;
    if (const int id = ClipId(clip); id != 0)
        bp_audio_play(id, volume);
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
