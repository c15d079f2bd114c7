#pragma once

#include "base/Rgba.h"
#include "engine/backends/window/DrawCommand.h"
#include "engine/backends/window/SdlDeleter.h"
#include "engine/render/Letterbox.h"

#include <memory>
#include <vector>

class CompositeCache;
class Texture;
class TextureCache;

// The drawing primitives the world and UI passes share, in drawable pixels (y down), with the
// colour modulation and alpha blending every picture of the game uses. The passes' drawing is
// kept as the frame's command list and handed to the renderer at EndFrame: all of it, or (with
// the software renderer, whose drawable keeps its pixels) only where it differs from the frame
// before.
class SdlPainter {
public:
    // With `bakeSprites` (the software renderer) sprites are drawn through baked copies at their
    // exact size and tint, and those that stay over one opaque picture through copies blended
    // over it ahead of time (CompositeCache).
    SdlPainter(SDL_Renderer* renderer, TextureCache& textures, bool bakeSprites);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void SetView(const Letterbox& view) { _view = view; }
    // Runs at the start of each frame's drawing. The background fill of `viewport` is held back
    // until the first picture is drawn, and left out where that picture is an opaque copy or
    // fill covering the whole viewport (a scene's backdrop): drawn over at once, it would only
    // cost a pass over every pixel. `scope` says what the fill is: the whole drawable, or the
    // viewport inside letterbox bars.
    enum class BackgroundScope { WholeDrawable, Viewport };
    void BeginFrame(Rgba background, const SDL_Rect& viewport, BackgroundScope scope);
    // Fills the held-back background, if it is still held back; EndFrame does it too.
    void FillBackground() const;
    // Whether EndFrame draws the whole frame (the first one, after the drawable lost its pixels or
    // changed its size, or with a renderer that keeps no pixels between frames) or only the
    // rectangles where it differs from the frame before.
    enum class Redraw { Whole, Changes };
    // Runs at the end of each frame's drawing, before presenting: hands the frame's commands to
    // the renderer, cut to the logical screen.
    void EndFrame(Redraw redraw);
    // The rectangles the last EndFrame drew (the logical screen for a whole frame).
    const std::vector<SDL_Rect>& LastDamage() const { return _damage; }
    const Letterbox& View() const { return _view; }
    SDL_Renderer* Renderer() const { return _renderer; }
    TextureCache& Textures() const { return _textures; }

    // `angle` in degrees clockwise on screen about `centre`, relative to the rectangle's top-left.
    void Draw(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, double angle,
              SDL_FPoint centre, SDL_RendererFlip flip, Rgba colour) const;
    // A region (texture pixels, y down) of an engine texture.
    void DrawSprite(const std::shared_ptr<Texture>& texture, const SDL_Rect& source,
                    const SDL_FRect& target, double angle, SDL_FPoint centre, SDL_RendererFlip flip,
                    Rgba colour) const;
    // Nine pieces: corners kept at `targetBorder` pixels, edges and centre stretched.
    void DrawSliced(const std::shared_ptr<Texture>& texture, const SDL_Rect& source,
                    float sourceBorder, float targetBorder, const SDL_FRect& target,
                    Rgba colour) const;
    void Fill(const SDL_FRect& target, Rgba colour) const;
    // Triangles of the texture, their colours in the vertices.
    void DrawGeometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices) const;
    // The software renderer, where every scaled or turned copy is resampled on the CPU.
    bool Software() const { return _bakeSprites; }
    // The pictures kept blended over the picture under them (for checks).
    size_t Composites() const;
    // False for a rectangle that lies wholly outside the drawable, or has no area.
    bool Visible(const SDL_FRect& target) const;

    static Uint8 Channel(float value);

private:
    void Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target,
              SDL_Color modulation, SDL_BlendMode blend) const;
    // An unturned copy, cut to the part of the picture on the logical screen.
    void CopyClipped(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target,
                     SDL_Color modulation, SDL_BlendMode blend) const;
    // One command to the renderer; `cut`: the rectangle the clip is set to, for a part of the
    // frame.
    void Replay(const DrawCommand& command, const DrawCommandList& list, const SDL_Rect* cut) const;
    // A baked picture drawn 1:1: its opaque core copied (from `coreTexture` where there is one,
    // see TextureCache::Baked), the rim around it blended.
    void DrawSplit(SDL_Texture* texture, const SDL_Rect& core, SDL_Texture* coreTexture,
                   const SDL_FRect& target) const;
    // Before an opaque copy or fill of `area`: the held-back background is dropped if the area
    // covers the viewport, filled otherwise.
    void CoverOrFillBackground(const SDL_FRect& area) const;
    // Keeps a command in the frame's list, and where it reaches in the grid of the frame's
    // commands.
    void Keep(const DrawCommand& command) const;
    // The last command of the frame so far that reaches into `place`; null if none does.
    const DrawCommand* TopmostUnder(const SDL_Rect& place) const;
    // A baked picture drawn 1:1 at `target` (whole pixels) as its composite over the one
    // picture under it, if it has one; false when it is to be drawn as it is.
    bool DrawComposite(SDL_Texture* texture, const SDL_FRect& target) const;

    SDL_Renderer* _renderer;
    TextureCache& _textures;
    bool _bakeSprites = false;
    Letterbox _view;
    Rgba _background;
    SDL_Rect _backgroundArea{0, 0, 0, 0};
    BackgroundScope _backgroundScope = BackgroundScope::WholeDrawable;
    // Frame state rather than drawing state: the drawing calls (const) settle it.
    mutable bool _backgroundPending = false;
    mutable DrawCommandList _frame;
    // Null but for the software renderer on a window whose pixels have no alpha.
    std::unique_ptr<CompositeCache> _composites;
    // The frame's commands by the cells of GRID_PIXELS square they reach (indices into _frame).
    static constexpr int GRID_PIXELS = 32;
    mutable std::vector<std::vector<uint32_t>> _grid;
    int _gridColumns = 0;
    int _gridRows = 0;
    DrawCommandList _previous;
    bool _previousValid = false;
    std::vector<SDL_Rect> _damage;
};
