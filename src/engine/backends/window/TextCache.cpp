/*
 * Renders text with SDL_ttf into textures and keeps them by text, size, weight, wrap width and
 * alignment. Get and GetTinted both go through Find, which returns a kept entry or asks Font for a
 * face at the right size and renders a new one. GetTinted then adds coloured copies to that entry,
 * made from its white pixels. Each use stamps the entry with the current frame; EndFrame advances
 * the frame and evicts by those stamps, keeping _bytes equal to what the remaining textures take.
 */
#include "engine/backends/window/TextCache.h"

#include "engine/backends/window/DrawCommand.h"
#include "engine/backends/window/SdlPainter.h"
#include "engine/backends/window/TextureCache.h"

#include "engine/Log.h"

#include <algorithm>

namespace {
// Five seconds: a score pops up through the same sizes and fades through the same tints each
// time, so its renders and tinted copies are kept for the next one (within MAX_BYTES) rather than
// rendered and tinted anew every frame of every popup.
constexpr int64_t UNUSED_FRAMES_BEFORE_EVICTION = 300;
// 8 MiB, as much as eight 512 x 512 images. Passing it does not refuse new text; it makes EndFrame
// evict sooner.
constexpr size_t MAX_BYTES = 8u << 20;
constexpr int MIN_PIXEL_SIZE = 4;
constexpr int MAX_PIXEL_SIZE = 512;
// The size both faces open at; each text sets its own.
constexpr int OPENING_PIXEL_SIZE = 24;

// Four bytes a pixel: 200 x 30 counts as 24000. EndFrame subtracts by the same formula, so an
// entry's width and height must not change once it is counted.
size_t BytesOf(int width, int height) {
    return static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)) * 4;
}
} // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontFolder, const SdlPainter& painter)
    : _renderer(renderer), _painter(painter), _fontFolder(std::move(fontFolder)) {}

TextCache::~TextCache() {
    // A loading thread still in Prepare is waited for, so nothing is closed under it.
    std::call_once(_prepared, [] {});
    _images.clear();
    // Fonts have to be closed while SDL_ttf is still running. Left to the members' own destruction
    // they would be closed after the quit below.
    for (Face& face : _faces)
        face.sizes.clear();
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
        // Set before the faces are opened: a missing font file disables its own weight only, and
        // Available still answers true.
        _ttfReady = true;
        for (const bool bold : {false, true}) {
            Face& face = _faces[bold ? 1 : 0];
            face.path = _fontFolder + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
            FontPtr font = Open(face.path, OPENING_PIXEL_SIZE);
            if (!font) {
                _prepareFailures.push_back("[text] cannot open the font " + face.path + ": " +
                                           SDL_GetError());
                face.failed = true;
                continue;
            }
            face.sizes.push_back(SizedFont{std::move(font), OPENING_PIXEL_SIZE, 0});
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

// Returns a font set to the clamped size, or null when the library or this weight failed to load.
// The pointer belongs to the cache, and a later call for another size may resize the same font, so
// use it before asking for the next.
TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    EnsurePrepared();
    if (!_ttfReady)
        return nullptr;
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    Face& face = _faces[bold ? 1 : 0];
    if (face.failed || face.sizes.empty())
        return nullptr;
    // One pass looks for the exact size and, in case there is none, finds the font used longest
    // ago.
    auto oldest = face.sizes.begin();
    for (auto sized = face.sizes.begin(); sized != face.sizes.end(); ++sized) {
        if (sized->size == pixelSize) {
            sized->lastUsed = _frame;
            return sized->font.get();
        }
        if (sized->lastUsed < oldest->lastUsed)
            oldest = sized;
    }
    if (face.sizes.size() < MAX_SIZES_PER_WEIGHT) {
        if (FontPtr font = Open(face.path, pixelSize)) {
            face.sizes.push_back(SizedFont{std::move(font), pixelSize, _frame});
            return face.sizes.back().font.get();
        }
    }
    // At the limit, or the file cannot be opened again: an open font takes the size.
    if (_ttf.setFontSize(oldest->font.get(), pixelSize) == 0)
        oldest->size = pixelSize;
    // The recorded size changed only if the resize worked, so it still matches the font. Stamping
    // it makes another font the next to be resized.
    oldest->lastUsed = _frame;
    return oldest->font.get();
}

TextCache::FontPtr TextCache::Open(const std::string& path, int pixelSize) {
    FontPtr font(_ttf.openFont(path.c_str(), pixelSize), FontCloser{_ttf.closeFont});
    if (font)
        _ttf.setFontHinting(font.get(), TTF_HINTING_LIGHT);
    return font;
}

int TextCache::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    // Without a font the pixel size stands in, so lines laid out with it still advance.
    return font ? _ttf.fontLineSkip(font) : pixelSize;
}

// The texture stays owned by the cache. Asking for it stamps it with this frame, which carries it
// through the next EndFrame; ask again each frame rather than keep the pointer.
TextCache::Image TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                Align align) {
    const Entry* entry = Find(text, pixelSize, bold, wrapWidth, align);
    if (!entry || !entry->texture)
        return {};
    return {entry->texture.get(), entry->width, entry->height};
}

TextCache::Image TextCache::GetTinted(const std::string& text, int pixelSize, bool bold,
                                      int wrapWidth, Align align, SDL_Color tint) {
    Entry* entry = Find(text, pixelSize, bold, wrapWidth, align);
    if (!entry || !entry->texture || !entry->tintable)
        return {};
    const bool bgr = _painter.Textures().WindowIsBgr();
    // The packed colour is both the lookup key and the pixel layout. Red 255, green 128, blue 0,
    // alpha 255 is 0xFFFF8000, or 0xFF0080FF when the window is BGR.
    const uint32_t colour = static_cast<uint32_t>(tint.a) << 24 |
                            static_cast<uint32_t>(bgr ? tint.b : tint.r) << 16 |
                            static_cast<uint32_t>(tint.g) << 8 | (bgr ? tint.r : tint.b);
    for (Tinted& tinted : entry->tinted)
        if (tinted.colour == colour) {
            tinted.lastUsed = _frame;
            return {tinted.texture.get(), entry->width, entry->height};
        }
    void* white = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(entry->texture.get(), nullptr, &white, &pitch) != 0)
        return {};
    // White glyphs modulated as the renderer would: each channel times the colour's over 255,
    // worked out once for each of the 256 alphas.
    uint32_t alphas[256];
    // A glyph edge of alpha 128 under a tint of alpha 128 gives 128 * 128 / 255 = 64.
    for (uint32_t a = 0; a < 256; ++a)
        alphas[a] = (a * tint.a / 255) << 24;
    const size_t width = static_cast<size_t>(entry->width);
    std::vector<uint32_t> pixels(width * static_cast<size_t>(entry->height));
    const uint32_t rgb = colour & 0xFFFFFFu;
    for (int y = 0; y < entry->height; ++y) {
        // The pitch is in bytes and may be more than width * 4, so rows are stepped in bytes
        // before the cast.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(white) +
                                                            static_cast<ptrdiff_t>(y) * pitch);
        uint32_t* out = pixels.data() + static_cast<size_t>(y) * width;
        for (size_t x = 0; x < width; ++x)
            out[x] = alphas[row[x] >> 24] | rgb;
    }
    SDL_UnlockTexture(entry->texture.get());
    SdlTexturePtr texture(
        SDL_CreateTexture(_renderer, bgr ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888,
                          SDL_TEXTUREACCESS_STATIC, entry->width, entry->height));
    if (!texture)
        return {};
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), entry->width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    TextureStamp::Mark(texture.get());
    // A copy has its text's size, so it is counted, and later subtracted, by the entry's width and
    // height.
    _bytes += BytesOf(entry->width, entry->height);
    entry->tinted.push_back(Tinted{colour, std::move(texture), _frame});
    return {entry->tinted.back().texture.get(), entry->width, entry->height};
}

// The pointer leads into a std::map, so adding other texts does not move the entry; only its
// eviction in EndFrame ends it.
TextCache::Entry* TextCache::Find(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                  Align align) {
    if (text.empty())
        return nullptr;
    // A negative wrap width means the same as zero, so both share one entry.
    Key key{text, pixelSize, bold, std::max(0, wrapWidth), static_cast<int>(align)};
    if (auto found = _images.find(key); found != _images.end()) {
        found->second.lastUsed = _frame;
        return &found->second;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font)
        return nullptr;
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
        // A wrap width of zero breaks only at the line breaks in the text.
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
        return &_images.emplace(std::move(key), std::move(entry)).first->second;
    }
    // With the software renderer the glyphs' own pixels can be read for tinted copies: a
    // streaming texture there is the picture itself, locked in place.
    if (_painter.Software() && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        entry.texture.reset(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h));
        if (entry.texture &&
            SDL_UpdateTexture(entry.texture.get(), nullptr, surface->pixels, surface->pitch) != 0)
            entry.texture.reset();
        entry.tintable = static_cast<bool>(entry.texture);
    }
    // Reached for other renderers, other surface formats and a failed streaming texture. tintable
    // stays false here, so GetTinted returns an empty image for such text.
    if (!entry.texture)
        entry.texture.reset(SDL_CreateTextureFromSurface(_renderer, surface.get()));
    if (!entry.texture) {
        Log::Error("[text] cannot make a texture for '" + text + "': " + SDL_GetError());
        // Kept with width and height zero, so it counts no bytes now and none are subtracted when
        // it is evicted.
        return &_images.emplace(std::move(key), std::move(entry)).first->second;
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
    TextureStamp::Mark(entry.texture.get());
    entry.width = surface->w;
    entry.height = surface->h;
    _bytes += BytesOf(entry.width, entry.height);
    return &_images.emplace(std::move(key), std::move(entry)).first->second;
}

void TextCache::EndFrame() {
    ++_frame;
    // Over the budget, whatever was not drawn in the frame just ended goes.
    const int64_t unused = _bytes > MAX_BYTES ? 1 : UNUSED_FRAMES_BEFORE_EVICTION;
    // Within the budget the walk over all texts runs every tenth frame. Over it, `unused` is 1 and
    // the walk runs each frame.
    if (unused > 1 && _frame % 10 != 0)
        return;
    for (auto it = _images.begin(); it != _images.end();) {
        Entry& entry = it->second;
        const size_t bytes = BytesOf(entry.width, entry.height);
        // Copies age on their own, so a tint that has faded past goes while its text stays.
        std::erase_if(entry.tinted, [&](const Tinted& tinted) {
            const bool stale = _frame - tinted.lastUsed > unused;
            _bytes -= stale ? bytes : 0;
            return stale;
        });
        // Over budget, text last drawn in frame 10 survives the call that makes _frame 11 (11 - 10
        // = 1) and goes at 12. Within it, text last drawn in frame 5 is kept at 300 and dropped at
        // 310.
        if (_frame - entry.lastUsed <= unused) {
            ++it;
            continue;
        }
        // Copies erased above were already subtracted, so only those still in the entry are
        // counted with the text.
        _bytes -= bytes * (1 + entry.tinted.size());
        it = _images.erase(it);
    }
}
