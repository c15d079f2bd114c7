/*
 * Finds, makes and drops pictures already blended over what lies beneath them. Get expects a pair
 * that CanCarry accepted, reduces it to a key free of screen position and, once the entry was also
 * asked for in the preceding frame, has Make render the texture. Make borrows the renderer and the
 * source textures, so it puts the render target and the textures' state back. EndFrame advances
 * the counter that entry ages are measured against, renews the budget of new textures and evicts
 * through Drop. Pointers from Get belong to the cache and last until EndFrame drops their entry.
 */
#include "engine/backends/window/CompositeCache.h"

#include "engine/Log.h"

#include <cmath>
#include <string>

namespace {
bool Whole(float value) {
    return std::floor(value) == value;
}

// Red lands in the top byte and alpha in the lowest: {255, 128, 0, 255} gives 0xFF8000FF. The
// casts come first because a Uint8 would be promoted to a signed int, which a shift by 24 can
// overflow.
uint32_t Packed(SDL_Color colour) {
    return static_cast<uint32_t>(colour.r) << 24 | static_cast<uint32_t>(colour.g) << 16 |
           static_cast<uint32_t>(colour.b) << 8 | colour.a;
}

// A texture's drawing state, put back once a composite has been drawn from it: the frame's
// gathering reads a texture's blend mode when it makes its commands.
class TextureStateKept {
public:
    explicit TextureStateKept(SDL_Texture* texture) : _texture(texture) {
        SDL_GetTextureBlendMode(texture, &_blend);
        SDL_GetTextureColorMod(texture, &_r, &_g, &_b);
        SDL_GetTextureAlphaMod(texture, &_a);
    }
    ~TextureStateKept() {
        SDL_SetTextureBlendMode(_texture, _blend);
        SDL_SetTextureColorMod(_texture, _r, _g, _b);
        SDL_SetTextureAlphaMod(_texture, _a);
    }
    // Not copyable: a second holder would put the same state back again at a later moment.
    TextureStateKept(const TextureStateKept&) = delete;
    TextureStateKept& operator=(const TextureStateKept&) = delete;

private:
    SDL_Texture* _texture;
    SDL_BlendMode _blend = SDL_BLENDMODE_BLEND;
    Uint8 _r = 255, _g = 255, _b = 255, _a = 255;
};
} // namespace

size_t CompositeCache::KeyHash::operator()(const Key& key) const {
    // The signed values pass through uint32_t first, or a negative one would be sign-extended and
    // set all the bits of its neighbour in the upper half. A collision costs time only, since the
    // map still compares whole keys.
    const uint64_t parts[] = {static_cast<uint64_t>(key.underKind) << 32 | key.underColour,
                              key.underStamp,
                              static_cast<uint64_t>(static_cast<uint32_t>(key.underX)) << 32 |
                                  static_cast<uint32_t>(key.underY),
                              key.pictureStamp,
                              static_cast<uint64_t>(static_cast<uint32_t>(key.width)) << 32 |
                                  static_cast<uint32_t>(key.height)};
    size_t hash = 0;
    for (uint64_t part : parts)
        hash ^= std::hash<uint64_t>()(part) + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
}

bool CompositeCache::CanCarry(const DrawCommand& under, const SDL_Rect& place) {
    const SDL_FRect& area = under.target;
    // Get and Make cast the target's corner to int to find the pixel under the picture; a corner
    // at 12.5 would make that offset wrong, so fractions are refused here.
    if (under.blend != SDL_BLENDMODE_NONE || !Whole(area.x) || !Whole(area.y) || !Whole(area.w) ||
        !Whole(area.h))
        return false;
    const bool covers = area.x <= static_cast<float>(place.x) &&
                        area.y <= static_cast<float>(place.y) &&
                        area.x + area.w >= static_cast<float>(place.x + place.w) &&
                        area.y + area.h >= static_cast<float>(place.y + place.h);
    switch (under.kind) {
    case DrawCommand::Kind::Clear:
        return true;
    case DrawCommand::Kind::Fill:
        return covers;
    case DrawCommand::Kind::Copy:
        // A stamp of 0 would let another texture at the same address pass for this one, and a
        // scaled or tinted copy would not match the plain 1:1 copy that Make draws. clipExact is
        // worked out by DrawCommandList::Add, so the command must have gone through it.
        return covers && under.clipExact && under.texture && under.stamp != 0 &&
               Packed(under.colour) == 0xFFFFFFFFu;
    case DrawCommand::Kind::CopyTurned:
    case DrawCommand::Kind::Geometry:
        return false;
    }
    return false;
}

SDL_Texture* CompositeCache::Get(const DrawCommand& under, SDL_Texture* picture,
                                 const SDL_Rect& place) {
    const uint64_t pictureStamp = TextureStamp::Of(picture);
    if (_failed || pictureStamp == 0 || place.w <= 0 || place.h <= 0)
        return nullptr;
    Key key;
    // A clear and a fill of one colour leave the same pixels under the picture, so they share a
    // composite.
    key.underKind = under.kind == DrawCommand::Kind::Clear ? DrawCommand::Kind::Fill : under.kind;
    key.pictureStamp = pictureStamp;
    key.width = place.w;
    key.height = place.h;
    if (under.kind == DrawCommand::Kind::Copy) {
        key.underStamp = under.stamp;
        // The offset is taken within the under texture, not on the screen: source.x 0, target.x
        // 100 and place.x 132 give 32. When both move together the key stays the same and the
        // texture is reused. A fill looks alike everywhere, so its key leaves the offset at 0.
        key.underX = under.source.x + place.x - static_cast<int>(under.target.x);
        key.underY = under.source.y + place.y - static_cast<int>(under.target.y);
    } else {
        key.underColour = Packed(under.colour);
    }
    // Adds an entry even when no texture gets made, so that the next frame can tell it was asked
    // for.
    Entry& entry = _entries[key];
    // Asked for first in frame 10, a composite can be made in frame 11. If the budget is spent by
    // then, lastAsked still moves to 11, and frame 12 may try again.
    const bool askedBefore = entry.lastAsked == _frame - 1;
    if (entry.lastAsked != _frame && !entry.texture && askedBefore &&
        _madeThisFrame < MAX_MADE_PER_FRAME) {
        entry.texture = Make(under, picture, place);
        if (entry.texture) {
            ++_madeThisFrame;
            // Four bytes a pixel, as the window's format has 32 bits: 64 by 64 counts as 16384.
            entry.bytes = static_cast<size_t>(place.w) * static_cast<size_t>(place.h) * 4;
            _bytes += entry.bytes;
        }
    }
    entry.lastAsked = _frame;
    return entry.texture.get();
}

SdlTexturePtr CompositeCache::Make(const DrawCommand& under, SDL_Texture* picture,
                                   const SDL_Rect& place) {
    SdlTexturePtr texture(
        SDL_CreateTexture(_renderer, _format, SDL_TEXTUREACCESS_TARGET, place.w, place.h));
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    if (!texture || SDL_SetRenderTarget(_renderer, texture.get()) != 0) {
        Log::Error(std::string("[window] cannot make pictures blended ahead of time: ") +
                   SDL_GetError());
        // Stays set for the life of the cache: Get returns null from here on, even for composites
        // made earlier, and the error is logged once.
        _failed = true;
        return nullptr;
    }
    const SDL_Rect all{0, 0, place.w, place.h};
    if (under.kind == DrawCommand::Kind::Copy) {
        const TextureStateKept kept(under.texture);
        // Without blending, the copy replaces whatever the new texture held; blending would mix in
        // its undefined first contents.
        SDL_SetTextureBlendMode(under.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(under.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(under.texture, 255);
        const SDL_Rect from{under.source.x + place.x - static_cast<int>(under.target.x),
                            under.source.y + place.y - static_cast<int>(under.target.y), place.w,
                            place.h};
        // The scope of `kept` ends with this branch, so the flush has to come before its
        // destructor restores the old state.
        SDL_RenderCopy(_renderer, under.texture, &from, &all);
        // Drawn now, while the texture's state is the one set here.
        SDL_RenderFlush(_renderer);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, under.colour.r, under.colour.g, under.colour.b,
                               under.colour.a);
        SDL_RenderFillRect(_renderer, &all);
    }
    {
        const TextureStateKept kept(picture);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(picture, 255, 255, 255);
        SDL_SetTextureAlphaMod(picture, 255);
        // Source and destination are the same rectangle, so the picture must have the size of
        // `place`; a smaller one would be clipped and stretched.
        SDL_RenderCopy(_renderer, picture, &all, &all);
        SDL_RenderFlush(_renderer);
    }
    // Put back before anything else draws, or the frame's own commands would land in the
    // composite. A null `previous` means the window itself.
    SDL_SetRenderTarget(_renderer, previous);
    // With a stamp, a command that draws the composite can compare equal from frame to frame, and
    // the composite can itself lie under another picture.
    TextureStamp::Mark(texture.get());
    return texture;
}

size_t CompositeCache::Size() const {
    size_t made = 0;
    // Entries without a texture are requests still waiting, so they are not counted.
    for (const auto& [key, entry] : _entries)
        made += entry.texture ? 1 : 0;
    return made;
}

template <typename Stale> void CompositeCache::Drop(Stale stale) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (stale(it->second)) {
            // An entry that was never made has 0 bytes, so the subtraction holds for both sorts.
            // Erasing the entry also releases its texture.
            _bytes -= it->second.bytes;
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void CompositeCache::EndFrame() {
    // The frame that just ended, kept aside because the counter moves on first; entries asked for
    // in it have lastAsked equal to this value.
    const int64_t frame = _frame;
    ++_frame;
    _madeThisFrame = 0;
    // Over the limit, whatever this frame did not ask for goes at once. Composites in use stay, so
    // the total can remain above MAX_BYTES while one frame needs that much.
    if (_bytes > MAX_BYTES)
        Drop([frame](const Entry& entry) { return entry.lastAsked < frame; });
    // Asked for once and not again: a picture passing by.
    if (frame % 30 == 0)
        Drop([frame](const Entry& entry) {
            // At frame 600 a texture last asked for in frame 299 goes and one from frame 300
            // stays. An entry without a texture goes unless this very frame asked for it.
            return entry.texture ? entry.lastAsked < frame - UNUSED_FRAMES
                                 : entry.lastAsked < frame;
        });
}
