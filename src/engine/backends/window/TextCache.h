#pragma once

#include "engine/backends/window/SdlDeleter.h"
#include "engine/backends/window/TtfLibrary.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

// Text drawn with SDL2_ttf: white glyphs rendered once per (text, size, weight, wrap width)
// into a texture that callers tint with a colour modulation. Fonts come from the asset folder.
// The library and both faces are loaded by Prepare, which a loading thread may run while the
// first frames are drawn; the first text asked for waits for it (or runs it) if it has not run.
class SdlPainter;

class TextCache {
public:
    struct Image {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // `painter` tells whether the renderer is the software one (whose text gets tinted copies)
    // and, through its texture cache, the window's channel order; it outlives the cache.
    TextCache(SDL_Renderer* renderer, std::string fontFolder, const SdlPainter& painter);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Loads the library and opens both faces; any thread, once. Its failures are logged by the
    // main thread, at the first text or Available after it.
    void Prepare();
    bool Available();
    enum class Align : int { Left = 0, Center = 1, Right = 2 };

    // An empty image for empty text, a font that failed to load or a render failure. Text wider
    // than wrapWidth (when positive) or with line breaks is broken into lines aligned by `align`.
    Image Get(const std::string& text, int pixelSize, bool bold, int wrapWidth = 0,
              Align align = Align::Left);
    // The same text with the colour (alpha too) in its pixels, in the window's channel order,
    // to be drawn unmodulated: the software renderer blends such a copy with its plain blitter,
    // where a colour modulation takes its slow general one. Kept as long as the text.
    Image GetTinted(const std::string& text, int pixelSize, bool bold, int wrapWidth, Align align,
                    SDL_Color tint);
    int LineHeight(int pixelSize, bool bold);
    // Runs once per presented frame: drops text not drawn for a while.
    void EndFrame();
    size_t Size() const { return _images.size(); }

private:
    using Key = std::tuple<std::string, int, bool, int, int>;
    struct Tinted {
        uint32_t colour = 0;
        SdlTexturePtr texture;
        int64_t lastUsed = 0;
    };
    struct Entry {
        SdlTexturePtr texture;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
        // Whether its pixels can be read for tinted copies (the software renderer's text).
        bool tintable = false;
        std::vector<Tinted> tinted;
    };

    struct FontCloser {
        decltype(&TTF_CloseFont) close;
        void operator()(TTF_Font* font) const { close(font); }
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

    // Main thread: Prepare has run (here, or on the loading thread) and its failures are logged.
    void EnsurePrepared();
    TTF_Font* Font(int pixelSize, bool bold);
    // The face at `path` opened at `pixelSize` with the game's hinting; null if it cannot be.
    FontPtr Open(const std::string& path, int pixelSize);
    // The rendered entry for the text (rendering it if it is new), null when there is none.
    Entry* Find(const std::string& text, int pixelSize, bool bold, int wrapWidth, Align align);

    SDL_Renderer* _renderer;
    const SdlPainter& _painter;
    std::string _fontFolder;
    // Declared before the faces, so it is closed after them.
    TtfLibrary _ttf;
    bool _ttfReady = false;
    std::once_flag _prepared;
    std::vector<std::string> _prepareFailures;
    bool _failuresLogged = false;
    // Each weight opened once per pixel size in use, up to MAX_SIZES_PER_WEIGHT: a font keeps
    // the glyphs it rendered only while its size stays, and setting another size drops them,
    // so one font resized for every label rasterised each glyph anew for every new text (a
    // score changing, a score popping up through the sizes of its animation). Past the limit
    // the font used longest ago takes the new size.
    struct SizedFont {
        FontPtr font;
        int size = 0;
        int64_t lastUsed = 0;
    };
    struct Face {
        std::string path;
        std::vector<SizedFont> sizes;
        bool failed = false;
    };
    static constexpr size_t MAX_SIZES_PER_WEIGHT = 16;
    Face _faces[2];
    std::map<Key, Entry> _images;
    // Of the rendered texts and their tinted copies.
    size_t _bytes = 0;
    int64_t _frame = 0;
};
