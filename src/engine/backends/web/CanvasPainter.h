#pragma once

#include "base/Rgba.h"
#include "base/Vec2.h"
#include "engine/render/Letterbox.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class Texture;

// The page's canvas as a Canvas 2D context: its backing store sized to the canvas's CSS size
// times the device pixel ratio, the logical screen letterboxed into it, the engine textures
// uploaded once per version, and the drawing primitives the world and UI passes share, in
// canvas pixels (y down). The page side is CanvasPainter.js.
class CanvasPainter {
public:
    using Rect = Letterbox::Rect;
    // Bit 1 mirrors a picture across, bit 2 upside down, inside its rectangle.
    enum Flip : int { FLIP_NONE = 0, FLIP_ACROSS = 1, FLIP_UPSIDE_DOWN = 2 };
    enum class Weight { Regular, Bold };

    // `selector` names the canvas, e.g. "#canvas". Without it on the page nothing is drawn
    // (logged once).
    explicit CanvasPainter(const std::string& selector);
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    bool Ready() const { return _ready; }
    // Resizes the backing store to the canvas's CSS size × devicePixelRatio and refits the
    // letterbox; runs at the start of every frame's drawing.
    void UpdateView();
    const Letterbox& View() const { return _view; }
    // The canvas's top-left corner in the page's CSS pixels (where mouse client points count
    // from).
    Vec2 CssOrigin() const { return _cssOrigin; }

    // Clears to the bars' colour, paints the logical screen's area with the background and clips
    // what follows to it; EndFrame lifts the clip and, every so many frames, frees the uploads of
    // textures that are gone.
    void BeginFrame(Rgba background);
    void EndFrame();
    int64_t PresentedFrames() const { return _presentedFrames; }

    // The canvas's id for an engine texture, uploaded when new or changed; 0 for none.
    int TextureId(const std::shared_ptr<Texture>& texture);

    // `angle` in radians clockwise on the canvas about `anchor`.
    void DrawImage(int texture, const Rect& source, const Rect& target, Rgba colour,
                   float angle = 0, Vec2 anchor = {}, Flip flip = FLIP_NONE) const;
    // Nine pieces: corners kept at `targetBorder` pixels (`sourceBorder` texture pixels).
    void DrawSliced(int texture, const Rect& source, float sourceBorder, const Rect& target,
                    float targetBorder, Rgba colour) const;
    // A pie of `fill` of the full turn, clockwise from the top.
    void DrawRadial(int texture, const Rect& source, const Rect& target, float fill,
                    Rgba colour) const;
    void Fill(const Rect& target, Rgba colour) const;
    // Broken at spaces to fit `wrap` pixels when positive; `column` and `row` place it in the
    // box (UIDrawList::AlignmentColumn and AlignmentRow).
    void DrawText(const std::string& text, int size, Weight weight, float wrap, int column, int row,
                  const Rect& box, Rgba colour) const;

    static constexpr int PRUNE_INTERVAL_FRAMES = 120;

private:
    struct TextureEntry {
        std::weak_ptr<Texture> source;
        uint64_t version = 0;
        int id = 0;
    };

    void Prune();

    bool _ready = false;
    Letterbox _view;
    Vec2 _cssOrigin;
    std::map<const Texture*, TextureEntry> _textures;
    int _nextTextureId = 1;
    int64_t _presentedFrames = 0;
};
