/*
 * Completes draw commands as they are recorded and tells whether two of them would draw the same
 * thing. Add derives the bounds, clipExact and hash from the fields the caller filled in, so the
 * stamp, and for Geometry the vertices in the list, must be in place before the call. Same
 * compares commands from two lists, using the hash to reject most differences early. TextureStamp
 * numbers textures through SDL's user data pointer, because an address alone can be reused by a
 * later texture.
 */
#include "engine/backends/window/DrawCommand.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Pixels added on every side of a command's reach: the renderer rounds edges either way.
constexpr int SPARE_PIXELS = 1;

// Grows the box outwards to whole pixels: left 10.2 and right 20.5 become 9 and 22, a width of 13.
// Coordinates are clamped first because casting a float beyond int's range is undefined; a quarter
// of the range leaves room for the spare pixels and for the subtraction. Edges in reversed order
// give a size of 0 instead of a negative one.
SDL_Rect Around(float left, float top, float right, float bottom) {
    const float limit = static_cast<float>(std::numeric_limits<int>::max() / 4);
    auto whole = [limit](float value) { return std::clamp(value, -limit, limit); };
    const int x0 = static_cast<int>(std::floor(whole(left))) - SPARE_PIXELS;
    const int y0 = static_cast<int>(std::floor(whole(top))) - SPARE_PIXELS;
    const int x1 = static_cast<int>(std::ceil(whole(right))) + SPARE_PIXELS;
    const int y1 = static_cast<int>(std::ceil(whole(bottom))) + SPARE_PIXELS;
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The result depends on the order of the calls, so swapping two values, such as a width and a
// height, normally changes the hash.
uint64_t Mix(uint64_t hash, uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
}

// The value's raw bytes, with the rest left at zero, so that two 32-bit values can be packed into
// one word by shifting the second. 0.0f and -0.0f have different bits, so Same takes them for a
// change although == does not.
template <typename T> uint64_t Bits(T value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, std::min(sizeof(value), sizeof(bits)));
    return bits;
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}

// Starts at 1 because 0 stands for a texture without a stamp. Being atomic, it gives no number
// twice even when several threads stamp textures.
std::atomic<uint64_t> nextStamp{1};
} // namespace

void DrawCommandList::Add(DrawCommand command) {
    const SDL_FRect& target = command.target;
    switch (command.kind) {
    case DrawCommand::Kind::Clear:
    case DrawCommand::Kind::Fill:
        command.bounds = Around(target.x, target.y, target.x + target.w, target.y + target.h);
        command.clipExact = true;
        break;
    case DrawCommand::Kind::Copy:
        command.bounds = Around(target.x, target.y, target.x + target.w, target.y + target.h);
        // Exact only at 1:1: a 64 by 64 source on a 64 by 64 target qualifies, while a target 65
        // wide is scaled.
        command.clipExact = target.w == static_cast<float>(command.source.w) &&
                            target.h == static_cast<float>(command.source.h);
        break;
    case DrawCommand::Kind::CopyTurned: {
        // The farthest corner from the pivot bounds every turn.
        const float pivotX = target.x + command.centre.x;
        const float pivotY = target.y + command.centre.y;
        // The pivot is given from the target's corner, so the far side lies at the size minus the
        // pivot. For a 40 by 20 target with its centre at (10, 10) the reaches are 30 and 10, and
        // the radius is about 31.6 plus 1. The angle plays no part, so the bounds hold for a full
        // circle.
        const float reachX =
            std::max(std::fabs(command.centre.x), std::fabs(target.w - command.centre.x));
        const float reachY =
            std::max(std::fabs(command.centre.y), std::fabs(target.h - command.centre.y));
        const float reach = std::sqrt(reachX * reachX + reachY * reachY) + 1;
        command.bounds = Around(pivotX - reach, pivotY - reach, pivotX + reach, pivotY + reach);
        command.clipExact = false;
        break;
    }
    case DrawCommand::Kind::Geometry: {
        float left = std::numeric_limits<float>::max(), top = left;
        // lowest() is the most negative float; min() would be the smallest positive one and would
        // break shapes lying wholly at negative coordinates.
        float right = std::numeric_limits<float>::lowest(), bottom = right;
        for (uint32_t i = 0; i < command.vertexCount; ++i) {
            const SDL_FPoint& at = vertices[command.firstVertex + i].position;
            left = std::min(left, at.x);
            top = std::min(top, at.y);
            right = std::max(right, at.x);
            bottom = std::max(bottom, at.y);
        }
        // Without vertices the extremes above are still inverted, so an empty rectangle is given
        // outright.
        command.bounds =
            command.vertexCount > 0 ? Around(left, top, right, bottom) : SDL_Rect{0, 0, 0, 0};
        command.clipExact = false;
        break;
    }
    }
    uint64_t hash = static_cast<uint64_t>(command.kind);
    hash =
        Mix(hash, static_cast<uint64_t>(command.blend) << 8 | static_cast<uint64_t>(command.flip));
    hash = Mix(hash, Bits(command.colour));
    hash = Mix(hash, Bits(command.texture));
    hash = Mix(hash, command.stamp);
    hash = Mix(hash, Bits(command.source.x) | Bits(command.source.y) << 32);
    hash = Mix(hash, Bits(command.source.w) | Bits(command.source.h) << 32);
    hash = Mix(hash, Bits(target.x) | Bits(target.y) << 32);
    hash = Mix(hash, Bits(target.w) | Bits(target.h) << 32);
    hash = Mix(hash, Bits(command.angle));
    hash = Mix(hash, Bits(command.centre.x) | Bits(command.centre.y) << 32);
    // Only the number of vertices goes in; Same compares the vertices themselves. firstVertex
    // stays out because the same shape may start at another index in another list.
    hash = Mix(hash, command.vertexCount);
    command.hash = hash;
    commands.push_back(command);
}

bool DrawCommandList::Same(const DrawCommandList& a, const DrawCommand& x, const DrawCommandList& b,
                           const DrawCommand& y) {
    // The hash comes first as the cheap test, and the fields follow because different commands can
    // share a hash. Bounds and clipExact need no test, being derived from values compared here or
    // below.
    if (x.hash != y.hash || x.kind != y.kind || x.blend != y.blend || x.flip != y.flip ||
        x.colour.r != y.colour.r || x.colour.g != y.colour.g || x.colour.b != y.colour.b ||
        x.colour.a != y.colour.a || x.texture != y.texture || x.stamp != y.stamp ||
        x.source.x != y.source.x || x.source.y != y.source.y || x.source.w != y.source.w ||
        x.source.h != y.source.h || x.target.x != y.target.x || x.target.y != y.target.y ||
        x.target.w != y.target.w || x.target.h != y.target.h || x.angle != y.angle ||
        x.centre.x != y.centre.x || x.centre.y != y.centre.y || x.vertexCount != y.vertexCount)
        return false;
    // A texture that was never stamped cannot be told from another made at its address.
    if (x.texture && x.stamp == 0)
        return false;
    // The counts are equal by now, so one index serves both, each command reading from its own
    // list at its own firstVertex.
    for (uint32_t i = 0; i < x.vertexCount; ++i)
        if (!SameVertex(a.vertices[x.firstVertex + i], b.vertices[y.firstVertex + i]))
            return false;
    return true;
}

// Stamping a texture again gives it a new number, so commands carrying the earlier stamp no longer
// match it. The number takes up the texture's user data, which therefore cannot hold anything
// else.
void TextureStamp::Mark(SDL_Texture* texture) {
    static_assert(sizeof(uintptr_t) >= sizeof(uint64_t), "a stamp is kept in a pointer");
    if (texture)
        SDL_SetTextureUserData(texture, reinterpret_cast<void*>(nextStamp.fetch_add(1)));
}

// A null texture gives 0, and so does one that was never marked, since SDL starts the user data as
// null.
uint64_t TextureStamp::Of(SDL_Texture* texture) {
    return texture ? reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(texture)) : 0;
}
