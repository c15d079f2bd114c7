#pragma once

#include "engine/backends/window/DrawCommand.h"
#include "engine/backends/window/SdlDeleter.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

// Opaque copies of see-through pictures already blended over the opaque picture or fill drawn
// under them (a board cell over the backdrop, a piece over its cell). The software renderer
// copies such a copy's pixels where it would otherwise blend the picture's rim every frame it
// draws that part of the screen again. A copy is made in the window's own pixel format, so
// blending into it is what blending into the window does, pixel for pixel.
class CompositeCache {
public:
    // `format`: the window's pixel format, 32 bits without alpha.
    CompositeCache(SDL_Renderer* renderer, uint32_t format)
        : _renderer(renderer), _format(format) {}

    // Whether `under` shows alone wherever a picture drawn at `place` (whole drawable pixels)
    // lies, so that the picture can be blended over it ahead of time: an unmodulated opaque 1:1
    // copy of a stamped texture, or an opaque fill, on whole pixels and covering all of `place`.
    static bool CanCarry(const DrawCommand& under, const SDL_Rect& place);
    // Runs while a frame's commands are gathered, before any goes to the renderer: the copy of
    // all of `picture` (a stamped texture of place's size) blended over `under` at `place`
    // (CanCarry), or null. Null the first frame a composite is asked for (a picture passing by is
    // not worth one), once MAX_MADE_PER_FRAME have been made this frame, and when the renderer
    // cannot make one (logged once).
    SDL_Texture* Get(const DrawCommand& under, SDL_Texture* picture, const SDL_Rect& place);
    // Runs once at the end of each frame's drawing: drops the composites not drawn for a while.
    void EndFrame();
    // The composites kept (for checks).
    size_t Size() const;

    // Made in one frame at most; the rest are made in the frames after (a scene's first frames
    // ask for a board's worth at once).
    static constexpr int MAX_MADE_PER_FRAME = 8;
    // A composite not drawn for this many frames is dropped.
    static constexpr int64_t UNUSED_FRAMES = 300;
    static constexpr size_t MAX_BYTES = 8u << 20;

private:
    struct Key {
        DrawCommand::Kind underKind = DrawCommand::Kind::Fill;
        uint64_t underStamp = 0;
        uint32_t underColour = 0;
        // The under texture's pixel at place's top-left.
        int underX = 0, underY = 0;
        uint64_t pictureStamp = 0;
        int width = 0, height = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry {
        SdlTexturePtr texture;
        int64_t lastAsked = -1;
        size_t bytes = 0;
    };

    SdlTexturePtr Make(const DrawCommand& under, SDL_Texture* picture, const SDL_Rect& place);
    template <typename Stale> void Drop(Stale stale);

    SDL_Renderer* _renderer;
    uint32_t _format;
    std::unordered_map<Key, Entry, KeyHash> _entries;
    int64_t _frame = 0;
    int _madeThisFrame = 0;
    size_t _bytes = 0;
    bool _failed = false;
};
