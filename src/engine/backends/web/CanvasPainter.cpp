/*
 * Draws on a browser canvas by forwarding each call to the page's bp_ functions. UpdateView
 * measures the canvas and computes the letterbox that BeginFrame reads, so it has to run first for
 * the bars and viewport to match the current canvas size. TextureId gives the id that the image
 * calls take, uploading pixels when a texture is new or its version has changed. EndFrame
 * regularly frees the ids of textures that no longer exist.
 */
#include "engine/backends/web/CanvasPainter.h"

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/render/Texture.h"

// The page side, in CanvasPainter.js.
extern "C" {
int bp_canvas_init(const char* selector);
void bp_canvas_measure(float* out);
void bp_frame_begin(float barR, float barG, float barB, float r, float g, float b, float x, float y,
                    float w, float h);
void bp_frame_end();
void bp_texture_upload(int id, int width, int height, const unsigned char* pixels, int smooth);
void bp_texture_free(int id);
void bp_draw_image(int id, float sx, float sy, float sw, float sh, float dx, float dy, float dw,
                   float dh, float angle, float ax, float ay, int flip, float r, float g, float b,
                   float a);
void bp_draw_sliced(int id, float sx, float sy, float sw, float sh, float sb, float dx, float dy,
                    float dw, float dh, float tb, float r, float g, float b, float a);
void bp_draw_radial(int id, float sx, float sy, float sw, float sh, float dx, float dy, float dw,
                    float dh, float fill, float r, float g, float b, float a);
void bp_fill_rect(float x, float y, float w, float h, float r, float g, float b, float a);
void bp_draw_text(const char* text, int size, int bold, float wrap, int column, int row, float x,
                  float y, float w, float h, float r, float g, float b, float a);
}

CanvasPainter::CanvasPainter(const std::string& selector) {
    _ready = bp_canvas_init(selector.c_str()) != 0;
    if (!_ready)
        Log::Error("[web] no canvas '" + selector + "' on the page; nothing is drawn");
}

void CanvasPainter::UpdateView() {
    if (!_ready)
        return;
    // CSS left, top, width, height; backing store width, height.
    float measure[6] = {0, 0, 1, 1, 1, 1};
    // A value the page leaves unwritten keeps its default from the line above, so the sizes passed
    // to Letterbox are then 1 and not 0.
    bp_canvas_measure(measure);
    // Letterbox receives sizes only, so the canvas's offset on the page is kept separately.
    _cssOrigin = Vec2{measure[0], measure[1]};
    _view = Letterbox(Screen::Width(), Screen::Height(), measure[2], measure[3],
                      static_cast<int>(measure[4]), static_cast<int>(measure[5]));
}

void CanvasPainter::BeginFrame(Rgba background) {
    const Rgba bars = _view.BarColour(background);
    const Rect& area = _view.Viewport();
    bp_frame_begin(bars.r, bars.g, bars.b, background.r, background.g, background.b, area.x, area.y,
                   area.width, area.height);
}

void CanvasPainter::EndFrame() {
    bp_frame_end();
    // The counter is raised before the test, so with an interval of N the sweep runs after frames
    // N, 2N, 3N and so on, once the page has ended the frame.
    if (++_presentedFrames % PRUNE_INTERVAL_FRAMES == 0)
        Prune();
}

int CanvasPainter::TextureId(const std::shared_ptr<Texture>& texture) {
    // 0 is the answer for a null or empty texture, and the same value marks an entry that has no
    // id yet.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
        return 0;
    // The key is the bare address. A new address gets a default entry whose weak reference is
    // empty, so it takes the branch below just as a reused address does.
    TextureEntry& entry = _textures[texture.get()];
    // Another texture may have been made at the address of a freed one.
    if (entry.source.lock() != texture) {
        // This id belongs to the texture that lived here before. It has to be freed now: the entry
        // is about to be overwritten, and Prune would then no longer find the old id.
        if (entry.id != 0)
            bp_texture_free(entry.id);
        // Ids only count up, so a freed id is not handed out again. The version restarts at 0,
        // which makes the check below upload a texture whose version is anything else.
        entry = TextureEntry{texture, 0, _nextTextureId++};
    }
    // A texture uploaded at version 3 is drawn without further uploads until its version differs.
    // The smoothing flag travels with the upload, so changing it alone does not reach the page.
    if (entry.version != texture->Version()) {
        entry.version = texture->Version();
        bp_texture_upload(entry.id, texture->Width(), texture->Height(), texture->Pixels().data(),
                          texture->smoothFiltering ? 1 : 0);
    }
    return entry.id;
}

// The map holds weak references and so keeps no texture alive; an expired one shows that its
// page-side copy can go.
void CanvasPainter::Prune() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.source.expired()) {
            bp_texture_free(it->second.id);
            // Erasing invalidates the iterator, so the walk goes on from the one erase returns and
            // advances by hand only when an entry stays.
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void CanvasPainter::DrawImage(int texture, const Rect& source, const Rect& target, Rgba colour,
                              float angle, Vec2 anchor, Flip flip) const {
    // The flip is passed as its plain integer value, so the enum and the page script have to agree
    // on the numbers.
    bp_draw_image(texture, source.x, source.y, source.width, source.height, target.x, target.y,
                  target.width, target.height, angle, anchor.x, anchor.y, flip, colour.r, colour.g,
                  colour.b, colour.a);
}

void CanvasPainter::DrawSliced(int texture, const Rect& source, float sourceBorder,
                               const Rect& target, float targetBorder, Rgba colour) const {
    bp_draw_sliced(texture, source.x, source.y, source.width, source.height, sourceBorder, target.x,
                   target.y, target.width, target.height, targetBorder, colour.r, colour.g,
                   colour.b, colour.a);
}

void CanvasPainter::DrawRadial(int texture, const Rect& source, const Rect& target, float fill,
                               Rgba colour) const {
    bp_draw_radial(texture, source.x, source.y, source.width, source.height, target.x, target.y,
                   target.width, target.height, fill, colour.r, colour.g, colour.b, colour.a);
}

void CanvasPainter::Fill(const Rect& target, Rgba colour) const {
    bp_fill_rect(target.x, target.y, target.width, target.height, colour.r, colour.g, colour.b,
                 colour.a);
}

void CanvasPainter::DrawText(const std::string& text, int size, Weight weight, float wrap,
                             int column, int row, const Rect& box, Rgba colour) const {
    // The pointer belongs to the caller's string, so the page can rely on it only during this
    // call. The text ends at the first zero byte.
    bp_draw_text(text.c_str(), size, weight == Weight::Bold ? 1 : 0, wrap, column, row, box.x,
                 box.y, box.width, box.height, colour.r, colour.g, colour.b, colour.a);
}
