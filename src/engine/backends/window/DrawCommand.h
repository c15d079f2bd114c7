#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// One drawing call of a frame, as the painter hands it to the renderer, kept so that the next
// frame can tell which pixels it has to draw again (FrameDamage). Positions are drawable pixels
// with y down.
struct DrawCommand {
    enum class Kind : uint8_t {
        // The whole drawable in `colour` (the background where no letterbox bars are).
        Clear,
        Fill,
        Copy,
        // A copy turned by `angle` degrees clockwise about `centre` or flipped.
        CopyTurned,
        // Triangles of the frame's vertex list, `firstVertex` on.
        Geometry,
    };

    Kind kind = Kind::Fill;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color colour{255, 255, 255, 255};
    SDL_Texture* texture = nullptr;
    // The texture's content stamp when the command was made (TextureStamp): a texture freed and
    // another made at its address, or its pixels uploaded anew, read as a different picture.
    uint64_t stamp = 0;
    SDL_Rect source{0, 0, 0, 0};
    SDL_FRect target{0, 0, 0, 0};
    double angle = 0;
    SDL_FPoint centre{0, 0};
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // Every drawable pixel the command may write, with a pixel to spare on each side.
    SDL_Rect bounds{0, 0, 0, 0};
    // Whether drawing the command cut to any clip rectangle writes the same pixels inside it as
    // drawing it whole: 1:1 copies and fills do; scaled, turned and triangle copies are
    // resampled from where the clip starts and must be redrawn whole.
    bool clipExact = true;
    // Of the drawing fields, for a quick first comparison.
    uint64_t hash = 0;
};

// The commands of one frame in drawing order, with the vertices the triangle commands use.
struct DrawCommandList {
    std::vector<DrawCommand> commands;
    std::vector<SDL_Vertex> vertices;

    void Clear() {
        commands.clear();
        vertices.clear();
    }
    // Settles the command's bounds, exactness and hash, then keeps it.
    void Add(DrawCommand command);
    // The same picture in the same place: the same drawing fields (and vertices).
    static bool Same(const DrawCommandList& a, const DrawCommand& x, const DrawCommandList& b,
                     const DrawCommand& y);
};

// Content stamps of renderer textures, kept in the texture's user data: the caches stamp a
// texture each time they set its pixels.
namespace TextureStamp {
void Mark(SDL_Texture* texture);
// 0 for a texture never stamped, which matches nothing.
uint64_t Of(SDL_Texture* texture);
} // namespace TextureStamp
