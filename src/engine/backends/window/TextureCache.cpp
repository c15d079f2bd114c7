/*
 * Turns engine textures into SDL ones and makes further copies already scaled, cropped and tinted
 * on the CPU. Get uploads a texture again when its version changes; GetBaked looks a copy up by
 * everything that shapes its pixels and has Bake make it on a miss. Uploads, fractions and baked
 * copies are keyed by the texture's address, so each also holds a weak reference that is compared
 * before reuse. EndFrame must run once per frame: it advances the count that ages are measured in,
 * and drops copies and records no longer needed.
 */
#include "engine/backends/window/TextureCache.h"

#include "engine/backends/window/DrawCommand.h"

#include "engine/Log.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// Sweeps over whole maps that can wait run once in this many frames.
constexpr int PRUNE_INTERVAL_FRAMES = 30;
// A baked copy not drawn for this many frames is dropped. A scale animation makes one per frame,
// but the game's animations run through the same sizes each time they play (a shape lifted,
// dropped or refilled, a cleared cell bursting), so their copies are kept for the next time
// for five seconds, within MAX_BAKED_BYTES; half a second had each drag bake them again.
constexpr int64_t BAKED_UNUSED_FRAMES = 300;
// Not a hard cap: past it EndFrame drops the copies not drawn in the frame just ended, and those
// in use stay.
constexpr size_t MAX_BAKED_ENTRIES = 4096;

// Rounds half up as lround does for these values: below 256 adding a half is exact in a float.
uint8_t Quantise(float value) {
    // 0.5 gives 127.5 + 0.5 = 128. The clamp keeps the cast in range when a tint or a rounding
    // error goes past 1.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Weights of a triangle filter that maps `from` samples onto `to`: bilinear when enlarging,
// an average over each output pixel's footprint when shrinking.
struct Taps {
    // Output i's weights, and the samples they take (held within the samples), are those from
    // begin[i] to begin[i + 1].
    std::vector<int> begin;
    // Runs parallel to `at`: weight k belongs to sample at[k], and one output's weights add up to
    // 1.
    std::vector<float> weights;
    std::vector<int> at;
};

// Four channels side by side: each lane takes the steps its channel took on its own, in the
// same order, so the sums are the same to the bit.
typedef float Lanes __attribute__((vector_size(16)));

// A channel byte as a fraction, divided once for every value.
struct Fractions {
    float of[256];
    Fractions() {
        for (int i = 0; i < 256; ++i)
            of[i] = static_cast<float>(i) / 255.0f;
    }
};
const Fractions FRACTIONS;

Taps MakeTaps(int from, int to) {
    Taps taps;
    taps.begin.reserve(static_cast<size_t>(to) + 1);
    const float step = static_cast<float>(from) / static_cast<float>(to);
    // At least one sample to each side, so enlarging blends neighbours; when shrinking it widens
    // with the step, so no source pixel is skipped.
    const float support = std::max(1.0f, step);
    for (int i = 0; i < to; ++i) {
        const float centre = (static_cast<float>(i) + 0.5f) * step - 0.5f;
        // The whole positions strictly inside centre - support and centre + support; at the ends
        // themselves the weight would be zero.
        int first = static_cast<int>(std::floor(centre - support)) + 1;
        const int last = static_cast<int>(std::ceil(centre + support)) - 1;
        const size_t begin = taps.weights.size();
        taps.begin.push_back(static_cast<int>(begin));
        float total = 0;
        for (int j = first; j <= last; ++j) {
            const float weight =
                std::max(0.0f, 1.0f - std::fabs(static_cast<float>(j) - centre) / support);
            taps.weights.push_back(weight);
            total += weight;
        }
        // With no weight at all the nearest sample is taken alone. This keeps the division below
        // from dividing by zero and gives each output at least one tap, which Bake counts on when
        // it looks up the last row.
        if (total <= 0) {
            first = std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1);
            taps.weights.resize(begin);
            taps.weights.push_back(1.0f);
            total = 1;
        }
        // Normalised so that a flat area keeps its value. Positions past the ends repeat the edge
        // sample, so pixels outside the region do not bleed in.
        for (size_t k = begin; k < taps.weights.size(); ++k) {
            taps.weights[k] /= total;
            taps.at.push_back(std::clamp(first + static_cast<int>(k - begin), 0, from - 1));
        }
    }
    // One entry more than there are outputs, so begin[i + 1] also exists for the last one.
    taps.begin.push_back(static_cast<int>(taps.weights.size()));
    return taps;
}
// The opaque band around the middle row: the middle row's opaque run through the centre, grown
// up and down while whole rows of that run stay opaque. Rounded and bevelled blocks are opaque
// but for their corners and rim, so most of their pixels can be copied rather than blended.
SDL_Rect OpaqueCore(const std::vector<uint32_t>& pixels, int width, int height) {
    // Alpha is the top byte in both channel orders Bake writes, so the test need not know which
    // was used.
    auto opaque = [&](int x, int y) {
        return (pixels[static_cast<size_t>(y) * width + x] >> 24) == 255;
    };
    // Everything grows from the centre pixel. If that one is not opaque there is no core, even
    // when opaque areas lie elsewhere.
    const int middle = height / 2;
    int left = width / 2;
    int right = width / 2;
    if (!opaque(left, middle))
        return {0, 0, 0, 0};
    while (left > 0 && opaque(left - 1, middle))
        --left;
    while (right + 1 < width && opaque(right + 1, middle))
        ++right;
    // The columns are fixed by now, so a row counts only if it is opaque over the whole middle
    // run. This keeps the band a rectangle without a hole.
    auto rowOpaque = [&](int y) {
        for (int x = left; x <= right; ++x)
            if (!opaque(x, y))
                return false;
        return true;
    };
    int top = middle;
    int bottom = middle;
    while (top > 0 && rowOpaque(top - 1))
        --top;
    while (bottom + 1 < height && rowOpaque(bottom + 1))
        ++bottom;
    // In a 40 x 40 picture a 36 x 30 core is kept (2160 against 1600), while a 28 x 28 one is
    // given up (1568 against 1600). Bake reads a width of zero as no core.
    const SDL_Rect core{left, top, right - left + 1, bottom - top + 1};
    // A small core saves less than the extra blits cost.
    if (core.w * core.h * 2 < width * height)
        return {0, 0, 0, 0};
    return core;
}
} // namespace

size_t TextureCache::BakeKeyHash::operator()(const BakeKey& key) const {
    size_t hash = std::hash<const void*>()(key.texture);
    // Two values share each 64-bit part. The low one goes through uint32_t so that a negative one
    // does not fill the upper half with ones.
    const uint64_t parts[] = {
        key.version,
        static_cast<uint64_t>(key.regionX) << 32 | static_cast<uint32_t>(key.regionY),
        static_cast<uint64_t>(key.regionWidth) << 32 | static_cast<uint32_t>(key.regionHeight),
        static_cast<uint64_t>(key.width) << 32 | static_cast<uint32_t>(key.height),
        static_cast<uint64_t>(key.windowX) << 32 | static_cast<uint32_t>(key.windowY),
        static_cast<uint64_t>(key.windowWidth) << 32 | static_cast<uint32_t>(key.windowHeight),
        key.tint};
    // Each step mixes in the hash so far, so the same numbers in other places, such as 10 x 20 and
    // 20 x 10, generally hash differently.
    for (uint64_t part : parts)
        hash ^= std::hash<uint64_t>()(part) + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
}

// Null for a null texture or a failed upload. The pointer is owned by the entry and ends with it,
// at the latest at the first sweep after the engine texture is gone.
SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture)
        return nullptr;
    Entry& entry = _entries[texture.get()];
    // Another texture may have been made at the address of a freed one.
    if (entry.source.lock() != texture) {
        entry = Entry{};
        entry.source = texture;
    }
    if (entry.version != texture->Version()) {
        // Recorded before the upload is tried, so a failure is logged once and not tried again
        // until the texture's version changes.
        entry.version = texture->Version();
        entry.failed = !Upload(*texture, entry);
    }
    return entry.failed ? nullptr : entry.texture.get();
}

// The region has its top row first, as SDL has it. No colour is returned when the pixels differ,
// the region is empty or the upload failed.
std::optional<Rgba> TextureCache::UniformColour(const std::shared_ptr<Texture>& texture,
                                                const SDL_Rect& region) {
    // Called for its effect too: it brings the entry to the current version, and the uniform
    // answers read below belong to that version.
    if (!Get(texture) || region.w <= 0 || region.h <= 0)
        return std::nullopt;
    Entry& entry = _entries[texture.get()];
    // A texture of one colour answers for any region without looking at pixels.
    if (entry.uniform)
        return entry.uniform;
    const auto key = std::make_tuple(region.x, region.y, region.w, region.h);
    if (auto found = entry.uniformRegions.find(key); found != entry.uniformRegions.end())
        return found->second;
    const auto& pixels = texture->Pixels();
    const int width = texture->Width();
    const int height = texture->Height();
    // Rows are turned over here: with a height of 10, y 0 reads stored row 9.
    auto at = [&](int x, int y) {
        return pixels.data() + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    };
    std::optional<Rgba> colour;
    // A region reaching outside the texture is answered as having no single colour, without
    // reading past the pixels.
    if (region.x >= 0 && region.y >= 0 && region.x + region.w <= width &&
        region.y + region.h <= height) {
        const uint8_t* first = at(region.x, region.y);
        bool same = true;
        for (int y = region.y; y < region.y + region.h && same; ++y)
            for (int x = region.x; x < region.x + region.w && same; ++x)
                same = std::equal(first, first + 4, at(x, y));
        if (same)
            colour =
                Rgba{first[0] / 255.0f, first[1] / 255.0f, first[2] / 255.0f, first[3] / 255.0f};
    }
    // A missing colour is remembered as well, so a region of mixed pixels is scanned once per
    // version.
    entry.uniformRegions[key] = colour;
    return colour;
}

std::optional<Rgba> TextureCache::UniformColour(const std::shared_ptr<Texture>& texture) {
    if (!Get(texture))
        return std::nullopt;
    return _entries[texture.get()].uniform;
}

bool TextureCache::Upload(const Texture& source, Entry& entry) {
    const int width = source.Width();
    const int height = source.Height();
    if (width <= 0 || height <= 0)
        return false;
    if (!entry.texture) {
        entry.texture.reset(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STATIC, width, height));
        if (!entry.texture) {
            Log::Error("[window] cannot make a texture for '" + source.Name() +
                       "': " + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureScaleMode(entry.texture.get(),
                            source.smoothFiltering ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Engine textures keep the bottom row first; SDL wants the top row first.
    const auto& pixels = source.Pixels();
    // These answers describe the former pixels and must go before the new ones are examined.
    entry.uniform.reset();
    entry.uniformRegions.clear();
    bool uniform = true;
    // Each pixel's four bytes are compared with the first pixel's, stopping at the first
    // difference. A single pixel counts as uniform.
    for (size_t i = 4; i < pixels.size() && uniform; i += 4)
        uniform = std::equal(pixels.begin() + static_cast<std::ptrdiff_t>(i),
                             pixels.begin() + static_cast<std::ptrdiff_t>(i + 4), pixels.begin());
    if (uniform && pixels.size() >= 4)
        entry.uniform =
            Rgba{pixels[0] / 255.0f, pixels[1] / 255.0f, pixels[2] / 255.0f, pixels[3] / 255.0f};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // In a texture three rows high, stored row 0 becomes row 2, row 1 stays and row 2 becomes row
    // 0.
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(height - 1 - y) * rowBytes,
                    pixels.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
    if (SDL_UpdateTexture(entry.texture.get(), nullptr, flipped.data(),
                          static_cast<int>(rowBytes)) != 0) {
        Log::Error("[window] cannot upload the texture '" + source.Name() + "': " + SDL_GetError());
        return false;
    }
    TextureStamp::Mark(entry.texture.get());
    return true;
}

SDL_Texture* TextureCache::White() {
    if (!_white) {
        const uint32_t pixels[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        _white.reset(
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, 2));
        if (!_white)
            return nullptr;
        // The pitch is two pixels of four bytes. With all bits set, the channel order makes no
        // difference.
        SDL_UpdateTexture(_white.get(), nullptr, pixels, 8);
        SDL_SetTextureBlendMode(_white.get(), SDL_BLENDMODE_BLEND);
        TextureStamp::Mark(_white.get());
    }
    return _white.get();
}

// `region` is the part of the texture to scale to width x height, and `window` the part of that
// scaled picture to keep. An empty result means no copy: bad sizes, a window too large, a large
// one asked for the first time, or a texture that could not be made.
TextureCache::Baked TextureCache::GetBaked(const std::shared_ptr<Texture>& texture,
                                           const SDL_Rect& region, int width, int height,
                                           const SDL_Rect& window, Rgba tint) {
    if (!texture || width <= 0 || height <= 0 || region.w <= 0 || region.h <= 0 || window.w <= 0 ||
        window.h <= 0 || window.x < 0 || window.y < 0 || window.x + window.w > width ||
        window.y + window.h > height || window.w * window.h > MAX_LARGE_BAKED_PIXELS)
        return {};
    // Rounded to bytes, so tints too close to tell apart share a copy: alphas 0.5 and 0.501 both
    // become 128.
    const uint32_t packedTint = static_cast<uint32_t>(Quantise(tint.a)) << 24 |
                                static_cast<uint32_t>(Quantise(tint.r)) << 16 |
                                static_cast<uint32_t>(Quantise(tint.g)) << 8 | Quantise(tint.b);
    const BakeKey key{
        texture.get(), texture->Version(), region.x, region.y, region.w, region.h,  width,
        height,        window.x,           window.y, window.w, window.h, packedTint};
    auto found = _baked.find(key);
    // The key matches but the texture it was baked from is gone and another has its address, so
    // the copy shows the wrong picture.
    if (found != _baked.end() && found->second.source.lock() != texture) {
        _bakedBytes -= found->second.bytes;
        _baked.erase(found);
        found = _baked.end();
    }
    if (found == _baked.end()) {
        // A large copy is costly, so it is made only when the same one was also asked for in the
        // previous frame: asked for in frames 50 and 51, it returns nothing in 50 and is baked in
        // 51. The old frame must be read before it is overwritten.
        if (window.w * window.h > MAX_BAKED_PIXELS) {
            auto request = _largeRequests.find(key);
            const bool repeated = request != _largeRequests.end() && request->second == _frame - 1;
            _largeRequests[key] = _frame;
            if (!repeated)
                return {};
        }
        BakedEntry baked;
        baked.source = texture;
        baked.texture = Bake(*texture, FractionsOf(texture), region, width, height, window, tint,
                             baked.opaque, baked.core);
        if (!baked.texture)
            return {};
        // The core is a second texture and is counted too. The sum is stored so that every later
        // removal subtracts exactly what was added.
        baked.bytes = static_cast<size_t>(window.w) * static_cast<size_t>(window.h) * 4;
        if (baked.core)
            baked.bytes +=
                static_cast<size_t>(baked.opaque.w) * static_cast<size_t>(baked.opaque.h) * 4;
        _bakedBytes += baked.bytes;
        found = _baked.emplace(key, std::move(baked)).first;
        // Copies made with a tint below full alpha are listed for EndFrame, which drops them
        // sooner than the others.
        if (packedTint >> 24 != 0xFF)
            _translucent.push_back(key);
    }
    found->second.lastUsed = _frame;
    return {found->second.texture.get(), found->second.opaque, found->second.core.get()};
}

// Chooses the size to bake at: as asked while the size holds still, rounded up to even while it
// changes from frame to frame. An animation then needs about half as many different copies.
TextureCache::BakeExtent TextureCache::BakeSize(const std::shared_ptr<Texture>& texture,
                                                const SDL_Rect& region, int width, int height,
                                                Rgba tint) {
    if (!texture)
        return {width, height};
    const uint32_t packedTint = static_cast<uint32_t>(Quantise(tint.r)) << 16 |
                                static_cast<uint32_t>(Quantise(tint.g)) << 8 | Quantise(tint.b);
    // Sizes, window and alpha are left out of this key, so one record follows the picture through
    // its scaling and fading.
    BakeKey key;
    key.texture = texture.get();
    key.version = texture->Version();
    key.regionX = region.x;
    key.regionY = region.y;
    key.regionWidth = region.w;
    key.regionHeight = region.h;
    key.tint = packedTint;
    SizesSeen& seen = _sizesSeen[key];
    // First request for this picture in this frame. The sizes asked for become the previous ones
    // only if they come from the frame directly before; after a gap the history starts empty.
    if (seen.frame != _frame) {
        seen.previous.clear();
        if (seen.frame == _frame - 1)
            seen.previous.swap(seen.current);
        seen.current.clear();
        seen.frame = _frame;
    }
    // A list, since one picture may be drawn at several sizes in a frame. The size asked for is
    // stored, not the rounded one, so a size that stops changing is recognised in the next frame.
    const std::pair<int, int> size{width, height};
    if (std::find(seen.current.begin(), seen.current.end(), size) == seen.current.end())
        seen.current.push_back(size);
    // 41 x 41 in frame 7, with nothing before it, is returned as it is. 43 x 43 in frame 8 is new
    // and becomes 44 x 44; asked for again in frame 9 it is returned exactly.
    if (seen.previous.empty() ||
        std::find(seen.previous.begin(), seen.previous.end(), size) != seen.previous.end())
        return {width, height};
    // Adding one and clearing the lowest bit rounds up to even: 41 becomes 42 and 42 stays.
    return {(width + 1) & ~1, (height + 1) & ~1};
}

// The format is asked for once and kept. An unknown one answers false, so copies are then laid out
// as ARGB.
bool TextureCache::WindowIsBgr() {
    if (!_windowFormat) {
        SDL_Window* window = SDL_RenderGetWindow(_renderer);
        _windowFormat = window ? SDL_GetWindowPixelFormat(window)
                               : static_cast<uint32_t>(SDL_PIXELFORMAT_UNKNOWN);
    }
    return *_windowFormat == SDL_PIXELFORMAT_BGR888 || *_windowFormat == SDL_PIXELFORMAT_ABGR8888;
}

std::optional<uint32_t> TextureCache::OpaqueWindowFormat() {
    // Called only to fill _windowFormat, which is read on the next line.
    WindowIsBgr();
    if (*_windowFormat == SDL_PIXELFORMAT_RGB888 || *_windowFormat == SDL_PIXELFORMAT_BGR888)
        return *_windowFormat;
    return std::nullopt;
}

// Null for a texture above the size limit; Bake then converts the rows it needs itself. The result
// keeps the texture's row order, bottom row first.
const TextureCache::SourceFractions*
TextureCache::FractionsOf(const std::shared_ptr<Texture>& texture) {
    if (texture->Width() * texture->Height() > MAX_FRACTIONS_PIXELS)
        return nullptr;
    SourceFractions& fractions = _fractions[texture.get()];
    // Reused only for the same living texture at the same version; otherwise everything is worked
    // out again in place.
    if (fractions.source.lock() == texture && fractions.version == texture->Version())
        return &fractions;
    fractions.source = texture;
    fractions.version = texture->Version();
    const auto& pixels = texture->Pixels();
    const size_t count = pixels.size() / 4;
    fractions.colour.resize(count * 4);
    fractions.alpha.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* pixel = pixels.data() + i * 4;
        fractions.colour[i * 4] = FRACTIONS.of[pixel[0]];
        fractions.colour[i * 4 + 1] = FRACTIONS.of[pixel[1]];
        fractions.colour[i * 4 + 2] = FRACTIONS.of[pixel[2]];
        fractions.colour[i * 4 + 3] = 1.0f;
        fractions.alpha[i] = FRACTIONS.of[pixel[3]];
    }
    return &fractions;
}

// Scales in two passes, across and then down, on colours multiplied by their alpha, then divides
// the alpha out, applies the tint and packs the pixels. `opaque` and `core` are results: the solid
// rectangle within the copy and, where the window's format allows, a texture of just that part.
SdlTexturePtr TextureCache::Bake(const Texture& source, const SourceFractions* fractions,
                                 const SDL_Rect& region, int width, int height,
                                 const SDL_Rect& window, Rgba tint, SDL_Rect& opaque,
                                 SdlTexturePtr& core) {
    const bool bgr = WindowIsBgr();
    const int textureWidth = source.Width();
    const int textureHeight = source.Height();
    const auto& pixels = source.Pixels();
    // The taps cover the whole scaled picture and not just the window, so a cropped copy has the
    // same pixels as that part of a full one.
    const Taps across = MakeTaps(region.w, width);
    const Taps down = MakeTaps(region.h, height);
    // Horizontal pass straight from the texture (premultiplied, top row first), then vertical.
    const int columns = window.w;
    std::vector<Lanes> wide(static_cast<size_t>(columns) * static_cast<size_t>(region.h));
    // The region's row as fractions (colour with a one beside it, which sums the weights, and
    // alpha): read from the texture's fractions where the row lies within them, else worked out
    // once for the row rather than once for every tap that reads it.
    std::vector<float> sourceRow(static_cast<size_t>(region.w) * 4);
    std::vector<float> sourceAlpha(static_cast<size_t>(region.w));
    const bool within = region.x >= 0 && region.x + region.w <= textureWidth;
    // Only the rows the window's part of the picture reads.
    const int firstRow = down.at[static_cast<size_t>(down.begin[static_cast<size_t>(window.y)])];
    // Samples in `at` do not decrease from one output to the next, so the first tap of the
    // window's first row and the last tap of its last row bound every row read. Other rows of
    // `wide` stay unfilled.
    const int lastRow =
        down.at[static_cast<size_t>(down.begin[static_cast<size_t>(window.y + window.h)]) - 1];
    for (int y = firstRow; y <= lastRow; ++y) {
        // Turns the row over and repeats the edge row where the region sticks out: in a texture 64
        // high, region.y 10 and y 0 give row 53.
        const int row = std::clamp(textureHeight - 1 - (region.y + y), 0, textureHeight - 1);
        const float* colours = sourceRow.data();
        const float* alphas = sourceAlpha.data();
        // Only the columns need the check, as `row` is already clamped into the texture.
        if (fractions && within) {
            const size_t first = static_cast<size_t>(row) * static_cast<size_t>(textureWidth) +
                                 static_cast<size_t>(region.x);
            colours = fractions->colour.data() + first * 4;
            alphas = fractions->alpha.data() + first;
        } else {
            const uint8_t* rowPixels = pixels.data() + static_cast<size_t>(row) * textureWidth * 4;
            for (int j = 0; j < region.w; ++j) {
                const uint8_t* pixel =
                    rowPixels +
                    static_cast<size_t>(std::clamp(region.x + j, 0, textureWidth - 1)) * 4;
                float* colour = sourceRow.data() + static_cast<size_t>(j) * 4;
                colour[0] = FRACTIONS.of[pixel[0]];
                colour[1] = FRACTIONS.of[pixel[1]];
                colour[2] = FRACTIONS.of[pixel[2]];
                colour[3] = 1.0f;
                sourceAlpha[static_cast<size_t>(j)] = FRACTIONS.of[pixel[3]];
            }
        }
        Lanes* out = wide.data() + static_cast<size_t>(y) * columns;
        for (int x = 0; x < columns; ++x) {
            const auto column = static_cast<size_t>(window.x + x);
            Lanes sum{0, 0, 0, 0};
            for (auto k = static_cast<size_t>(across.begin[column]);
                 k < static_cast<size_t>(across.begin[column + 1]); ++k) {
                const auto at = static_cast<size_t>(across.at[k]);
                Lanes colour;
                // Copied rather than cast, because a float array need not be aligned as Lanes
                // requires.
                std::memcpy(&colour, colours + at * 4, sizeof(colour));
                // Each colour is weighted by its alpha, so clear pixels add none of their hidden
                // colour. The fourth lane holds a one and therefore sums the alpha itself.
                sum += colour * (across.weights[k] * alphas[at]);
            }
            out[x] = sum;
        }
    }
    std::vector<uint32_t> output(static_cast<size_t>(columns) * static_cast<size_t>(window.h));
    std::vector<Lanes> line(static_cast<size_t>(columns));
    for (int y = 0; y < window.h; ++y) {
        const auto row = static_cast<size_t>(window.y + y);
        std::fill(line.begin(), line.end(), Lanes{0, 0, 0, 0});
        // Whole rows are added to the line one tap at a time, so `wide` is read in memory order
        // rather than column by column.
        for (auto k = static_cast<size_t>(down.begin[row]);
             k < static_cast<size_t>(down.begin[row + 1]); ++k) {
            const Lanes* in = wide.data() + static_cast<size_t>(down.at[k]) * columns;
            const float weight = down.weights[k];
            for (int x = 0; x < columns; ++x)
                line[static_cast<size_t>(x)] += in[x] * weight;
        }
        for (int x = 0; x < columns; ++x) {
            const Lanes sum = line[static_cast<size_t>(x)];
            const float alpha = std::clamp(sum[3], 0.0f, 1.0f);
            // Opaque red and clear black in equal parts sum to red 0.5 and alpha 0.5; times 1 /
            // 0.5 the red is 1 again, at half alpha. A fully clear pixel takes zero instead of
            // dividing by zero.
            const float unmultiply = alpha > 0 ? 1.0f / alpha : 0.0f;
            const uint32_t a = Quantise(alpha * tint.a);
            const uint32_t r = Quantise(sum[0] * unmultiply * tint.r);
            const uint32_t g = Quantise(sum[1] * unmultiply * tint.g);
            const uint32_t b = Quantise(sum[2] * unmultiply * tint.b);
            // The byte order must match the format the texture is created with just below.
            output[static_cast<size_t>(y) * columns + x] =
                bgr ? a << 24 | b << 16 | g << 8 | r : a << 24 | r << 16 | g << 8 | b;
        }
    }
    SdlTexturePtr texture(
        SDL_CreateTexture(_renderer, bgr ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888,
                          SDL_TEXTUREACCESS_STATIC, columns, window.h));
    if (!texture) {
        Log::Error("[window] cannot make a sized copy of '" + source.Name() +
                   "': " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture.get(), nullptr, output.data(), columns * 4);
    TextureStamp::Mark(texture.get());
    // Measured on the finished pixels, tint included: a tint whose alpha rounds below 255 leaves
    // no opaque pixel and so no core.
    opaque = OpaqueCore(output, columns, window.h);
    // The same pixels: the window's format lays them out as the baked copy does, its top byte
    // unused.
    if (const std::optional<uint32_t> format = OpaqueWindowFormat(); format && opaque.w > 0) {
        // If this fails, `core` stays null and the baked copy is still returned.
        core.reset(
            SDL_CreateTexture(_renderer, *format, SDL_TEXTUREACCESS_STATIC, opaque.w, opaque.h));
        if (core)
            SDL_UpdateTexture(core.get(), nullptr,
                              output.data() + static_cast<size_t>(opaque.y) * columns + opaque.x,
                              columns * 4);
        TextureStamp::Mark(core.get());
    }
    return texture;
}

void TextureCache::EndFrame() {
    // A fading picture asks for a new alpha every frame: its copies go once not drawn.
    std::erase_if(_translucent, [this](const BakeKey& key) {
        auto found = _baked.find(key);
        // The copy may already have gone in another way, by a sweep or a replaced texture; then
        // only the key is forgotten.
        if (found == _baked.end())
            return true;
        // Drawn in the frame now ending, so it stays, and stays listed for the next call.
        if (found->second.lastUsed >= _frame)
            return false;
        _bakedBytes -= found->second.bytes;
        _baked.erase(found);
        return true;
    });
    // The check above compares with the frame that is ending; from here on that frame is _frame -
    // 1.
    ++_frame;
    // The single loop behind both removals below, so _bakedBytes is lowered with each copy erased.
    auto dropBaked = [this](auto stale) {
        for (auto it = _baked.begin(); it != _baked.end();) {
            if (stale(it->second)) {
                _bakedBytes -= it->second.bytes;
                it = _baked.erase(it);
            } else {
                ++it;
            }
        }
    };
    if (_baked.size() > MAX_BAKED_ENTRIES || _bakedBytes > MAX_BAKED_BYTES)
        dropBaked([this](const BakedEntry& entry) { return entry.lastUsed < _frame - 1; });
    if (_frame % PRUNE_INTERVAL_FRAMES != 0)
        return;
    std::erase_if(_entries, [](const auto& item) { return item.second.source.expired(); });
    std::erase_if(_fractions, [](const auto& item) { return item.second.source.expired(); });
    // GetBaked accepts only a request from the frame before, so older ones can no longer count.
    std::erase_if(_largeRequests, [this](const auto& item) { return item.second < _frame - 1; });
    // Likewise BakeSize ignores a history older than the frame before.
    std::erase_if(_sizesSeen, [this](const auto& item) { return item.second.frame < _frame - 1; });
    // This runs every 30 frames, so a copy left undrawn goes 301 to 330 frames after its last use,
    // or at the next sweep once its texture is gone.
    dropBaked([this](const BakedEntry& entry) {
        return entry.source.expired() || entry.lastUsed < _frame - BAKED_UNUSED_FRAMES;
    });
}
