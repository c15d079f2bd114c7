#include "engine/backends/window/TextCache.h"

#include "engine/backends/window/DrawCommand.h"

#include "engine/Log.h"

#include <algorithm>

namespace {
// Half a second: long enough for steady labels, short enough that a label animated through a
// new size every frame does not pile up textures.
constexpr int64_t UNUSED_FRAMES_BEFORE_EVICTION = 30;
constexpr int MIN_PIXEL_SIZE = 4;
constexpr int MAX_PIXEL_SIZE = 512;
// The size both faces open at; each text sets its own.
constexpr int OPENING_PIXEL_SIZE = 24;
} // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontFolder)
    : _renderer(renderer), _fontFolder(std::move(fontFolder)) {}

TextCache::~TextCache() {
    // A loading thread still in Prepare is waited for, so nothing is closed under it.
    std::call_once(_prepared, [] {});
    _images.clear();
    for (Face& face : _faces)
        face.font.reset();
    if (_ttfReady)
        _ttf.quit();
}

void TextCache::Prepare() {
    std::call_once(_prepared, [this] {
        std::string error;
        if (!_ttf.Open(error)) {
            _prepareFailures.push_back("[text] no text is drawn: " + error);
            return;
        }
        if (_ttf.init() != 0) {
            _prepareFailures.push_back(std::string("[text] cannot start SDL_ttf: ") +
                                       SDL_GetError());
            return;
        }
        _ttfReady = true;
        for (const bool bold : {false, true}) {
            Face& face = _faces[bold ? 1 : 0];
            const std::string path =
                _fontFolder + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
            face.font = FontPtr(_ttf.openFont(path.c_str(), OPENING_PIXEL_SIZE),
                                FontCloser{_ttf.closeFont});
            if (!face.font) {
                _prepareFailures.push_back("[text] cannot open the font " + path + ": " +
                                           SDL_GetError());
                face.failed = true;
                continue;
            }
            _ttf.setFontHinting(face.font.get(), TTF_HINTING_LIGHT);
            face.size = OPENING_PIXEL_SIZE;
        }
    });
}

void TextCache::EnsurePrepared() {
    Prepare();
    if (_failuresLogged)
        return;
    _failuresLogged = true;
    for (const std::string& failure : _prepareFailures)
        Log::Error(failure);
}

bool TextCache::Available() {
    EnsurePrepared();
    return _ttfReady;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    EnsurePrepared();
    if (!_ttfReady)
        return nullptr;
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    Face& face = _faces[bold ? 1 : 0];
    if (face.failed)
        return nullptr;
    if (face.size != pixelSize && _ttf.setFontSize(face.font.get(), pixelSize) == 0)
        face.size = pixelSize;
    return face.font.get();
}

int TextCache::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    return font ? _ttf.fontLineSkip(font) : pixelSize;
}

TextCache::Image TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                Align align) {
    if (text.empty())
        return {};
    Key key{text, pixelSize, bold, std::max(0, wrapWidth), static_cast<int>(align)};
    if (auto found = _images.find(key); found != _images.end()) {
        found->second.lastUsed = _frame;
        return {found->second.texture.get(), found->second.width, found->second.height};
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font)
        return {};
    int singleLineWidth = 0;
    const bool breaks = text.find('\n') != std::string::npos;
    const bool wraps =
        breaks ||
        (wrapWidth > 0 && _ttf.sizeUtf8(font, text.c_str(), &singleLineWidth, nullptr) == 0 &&
         singleLineWidth > wrapWidth);
    const SDL_Color white{255, 255, 255, 255};
    SdlSurfacePtr surface;
    if (wraps) {
        _ttf.setFontWrappedAlign(font, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                       : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_LEFT);
        surface.reset(_ttf.renderUtf8BlendedWrapped(
            font, text.c_str(), white, static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0)));
    } else {
        surface.reset(_ttf.renderUtf8Blended(font, text.c_str(), white));
    }
    Entry entry;
    entry.lastUsed = _frame;
    if (!surface) {
        Log::Error("[text] cannot render '" + text + "': " + SDL_GetError());
        // Remembered as empty, so a label that cannot be drawn logs once, not every frame.
        _images.emplace(std::move(key), std::move(entry));
        return {};
    }
    entry.texture.reset(SDL_CreateTextureFromSurface(_renderer, surface.get()));
    if (!entry.texture) {
        Log::Error("[text] cannot make a texture for '" + text + "': " + SDL_GetError());
        _images.emplace(std::move(key), std::move(entry));
        return {};
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
    TextureStamp::Mark(entry.texture.get());
    entry.width = surface->w;
    entry.height = surface->h;
    Image image{entry.texture.get(), entry.width, entry.height};
    _images.emplace(std::move(key), std::move(entry));
    return image;
}

void TextCache::EndFrame() {
    ++_frame;
    if (_frame % 10 != 0)
        return;
    std::erase_if(_images, [this](const auto& item) {
        return _frame - item.second.lastUsed > UNUSED_FRAMES_BEFORE_EVICTION;
    });
}
