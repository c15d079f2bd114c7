#pragma once

#include "engine/backends/window/SdlDeleter.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

// Text drawn with SDL2_ttf: white glyphs rendered once per (text, size, weight, wrap width)
// into a texture that callers tint with a colour modulation. Fonts come from the asset folder.
class TextCache {
public:
    struct Image {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    TextCache(SDL_Renderer* renderer, std::string fontFolder);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool Available() const { return _ttfReady; }
    enum class Align : int { Left = 0, Center = 1, Right = 2 };

    // An empty image for empty text, a font that failed to load or a render failure. Text wider
    // than wrapWidth (when positive) or with line breaks is broken into lines aligned by `align`.
    Image Get(const std::string& text, int pixelSize, bool bold, int wrapWidth = 0,
              Align align = Align::Left);
    int LineHeight(int pixelSize, bool bold);
    // Runs once per presented frame: drops text not drawn for a while.
    void EndFrame();
    size_t Size() const { return _images.size(); }

private:
    using Key = std::tuple<std::string, int, bool, int, int>;
    struct Entry {
        SdlTexturePtr texture;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
    };

    TTF_Font* Font(int pixelSize, bool bold);

    SDL_Renderer* _renderer;
    std::string _fontFolder;
    bool _ttfReady = false;
    // One face per weight, resized on demand: an animated label asks for a new size every
    // frame, and a face per size would hold its own glyph cache.
    struct Face {
        TtfFontPtr font;
        int size = 0;
        bool failed = false;
    };
    Face _faces[2];
    std::map<Key, Entry> _images;
    int64_t _frame = 0;
};
