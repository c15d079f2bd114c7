#pragma once

#include "base/Rgba.h"
#include "engine/backends/window/SdlDeleter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

class Texture;

// Renderer copies of engine textures, keyed by the texture and re-uploaded when its Version
// changes; entries whose engine texture has been freed are dropped by EndFrame.
//
// The software renderer scales and tints with slow, unfiltered blitters, so for it a sprite can
// instead be baked: its region resampled (filtered) to the exact pixel size it is drawn at with
// the tint multiplied in, and then drawn 1:1. Baked copies live while they are being drawn.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {}

    // Whether the window's pixels keep blue first. Baked copies (and the text's tinted ones) are
    // made in the window's channel order (with alpha), so the software renderer copies them
    // without converting each pixel.
    bool WindowIsBgr();

    // Null (with one logged error per texture) when the upload fails.
    SDL_Texture* Get(const std::shared_ptr<Texture>& texture);
    // The one colour every pixel of the texture has, if it has one: such pictures (overlays,
    // plain panels) are filled rather than copied.
    std::optional<Rgba> UniformColour(const std::shared_ptr<Texture>& texture);
    // The same for a region (texture pixels, y down), e.g. the middle of a sliced panel.
    std::optional<Rgba> UniformColour(const std::shared_ptr<Texture>& texture,
                                      const SDL_Rect& region);
    // `region` in texture pixels with y down, resampled to width × height pixels of which only
    // `window` (a rectangle inside them: the part on screen) is made, tinted with the colour
    // (its alpha too: a see-through copy blends with the renderer's plain blitter, where an
    // alpha modulation takes its slow general one). Its texture is null when it cannot or should
    // not be made: a window larger than MAX_BAKED_PIXELS is baked only once the same bake was asked
    // for in the frame before, so a large picture that changes size every frame (a panel scaling
    // in) is left to the renderer rather than baked anew each frame.
    struct Baked {
        SDL_Texture* texture = nullptr;
        // A rectangle of wholly opaque pixels (empty if there is no sizeable one), which can be
        // copied instead of blended; the whole picture when every pixel is opaque.
        SDL_Rect opaque{0, 0, 0, 0};
        // That rectangle alone in the window's own pixel format, where the window's pixels have
        // no alpha (most X visuals): the software renderer copies it row by row, where a copy
        // from `texture` drops the alpha of every pixel one at a time. Null otherwise.
        SDL_Texture* core = nullptr;
    };
    Baked GetBaked(const std::shared_ptr<Texture>& texture, const SDL_Rect& region, int width,
                   int height, const SDL_Rect& window, Rgba tint);
    // The size to bake a picture at that is to be drawn width × height pixels. A picture whose
    // size is moving (drawn at other sizes in the frame before, not at this one: a shape being
    // lifted, pieces flying onto the board) is baked at its size rounded up to an even number
    // of pixels, so an animation reuses the bakes of the sizes it passes through rather than
    // baking every frame anew; a picture drawn at this size before, or for the first time, gets
    // its exact size.
    struct BakeExtent {
        int width = 0;
        int height = 0;
    };
    BakeExtent BakeSize(const std::shared_ptr<Texture>& texture, const SDL_Rect& region, int width,
                        int height, Rgba tint);
    // The window's pixel format when its pixels are 32 bits without alpha, in which the opaque
    // cores of baked copies are kept; nullopt for any other.
    std::optional<uint32_t> OpaqueWindowFormat();
    // A white square for particles without a texture.
    SDL_Texture* White();
    // Runs once per presented frame.
    void EndFrame();
    size_t Size() const { return _entries.size(); }
    size_t BakedSize() const { return _baked.size(); }

    // Bakes up to this size are made at once.
    static constexpr int MAX_BAKED_PIXELS = 160 * 160;
    static constexpr int MAX_LARGE_BAKED_PIXELS = 2048 * 2048;
    static constexpr size_t MAX_BAKED_BYTES = 16u << 20;
    static constexpr int MAX_FRACTIONS_PIXELS = 128 * 128;

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        uint64_t version = 0;
        SdlTexturePtr texture;
        bool failed = false;
        std::optional<Rgba> uniform;
        std::map<std::tuple<int, int, int, int>, std::optional<Rgba>> uniformRegions;
    };
    struct BakeKey {
        const Texture* texture = nullptr;
        uint64_t version = 0;
        int regionX = 0, regionY = 0, regionWidth = 0, regionHeight = 0;
        int width = 0, height = 0;
        int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
        uint32_t tint = 0;
        bool operator==(const BakeKey&) const = default;
    };
    struct BakeKeyHash {
        size_t operator()(const BakeKey& key) const;
    };
    struct BakedEntry {
        std::weak_ptr<Texture> source;
        SdlTexturePtr texture;
        SDL_Rect opaque{0, 0, 0, 0};
        SdlTexturePtr core;
        size_t bytes = 0;
        int64_t lastUsed = 0;
    };

    // A texture's pixels as fractions in its own row order: colour with a one beside it (four
    // floats a pixel) and alpha. Bakes read them from here instead of working each pixel out
    // again for every bake of the texture (an animation bakes a picture at many sizes).
    struct SourceFractions {
        std::weak_ptr<Texture> source;
        uint64_t version = 0;
        std::vector<float> colour;
        std::vector<float> alpha;
    };

    bool Upload(const Texture& source, Entry& entry);
    // Null for a texture of more than MAX_FRACTIONS_PIXELS pixels.
    const SourceFractions* FractionsOf(const std::shared_ptr<Texture>& texture);
    SdlTexturePtr Bake(const Texture& source, const SourceFractions* fractions,
                       const SDL_Rect& region, int width, int height, const SDL_Rect& window,
                       Rgba tint, SDL_Rect& opaque, SdlTexturePtr& core);

    SDL_Renderer* _renderer;
    std::unordered_map<const Texture*, Entry> _entries;
    std::unordered_map<BakeKey, BakedEntry, BakeKeyHash> _baked;
    std::unordered_map<const Texture*, SourceFractions> _fractions;
    // Per picture (texture, region, tint; no size): the sizes asked for in its last frame and
    // in the frame before that.
    struct SizesSeen {
        int64_t frame = -1;
        std::vector<std::pair<int, int>> current;
        std::vector<std::pair<int, int>> previous;
    };
    std::unordered_map<BakeKey, SizesSeen, BakeKeyHash> _sizesSeen;
    // Frame of the last request for each large bake not made yet.
    std::unordered_map<BakeKey, int64_t, BakeKeyHash> _largeRequests;
    // Keys of the baked copies with an alpha below one.
    std::vector<BakeKey> _translucent;
    size_t _bakedBytes = 0;
    SdlTexturePtr _white;
    int64_t _frame = 0;
    std::optional<uint32_t> _windowFormat;
};
