// The floor under the window backend: a plain SDL loop that draws SPRITES blended pictures on
// a 540 × 960 window, PARTICLES of them small, tinted and turning as particle shards are, the
// rest block-sized, and reports the CPU time of its frames and the wall-clock time its first
// frame was presented at (milliseconds since 1970), the floor under the game's start-up.
// Usage: bare_sdl_loop SPRITES PARTICLES FRAMES
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// One stateless deleter with an overload per SDL handle type, so the window, renderer and texture
// pointers can share it.
struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

// CPU time this thread has used, in milliseconds, as the game's window measures its frames.
double ThreadCpuMilliseconds() {
    timespec now{};
    // A per-thread CPU clock leaves out time spent blocked, such as waiting for the display during
    // a present. 2 s and 500,000,000 ns give 2500 ms.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int BLOCK = 64;

// A rounded block with a lighter top edge, close to the game's pieces.
std::vector<uint32_t> BlockPixels() {
    std::vector<uint32_t> pixels(BLOCK * BLOCK);
    const float radius = 10;
    for (int y = 0; y < BLOCK; ++y) {
        for (int x = 0; x < BLOCK; ++x) {
            // Distance past the centre of the nearest corner arc, zero between the arcs. With
            // radius 10, x = 0 and x = 63 both give 10, and x = 30 gives 0.
            const float dx = std::max({radius - x, 0.0f, x - (BLOCK - 1 - radius)});
            const float dy = std::max({radius - y, 0.0f, y - (BLOCK - 1 - radius)});
            // Fades over one pixel across the rim. The corner (0, 0) lies 14.14 from its arc
            // centre and clamps to 0, while the middle of a straight edge lies exactly 10 away and
            // gets 0.5, an alpha of 127.
            const float coverage =
                std::clamp(radius + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            const auto shade = static_cast<uint32_t>(y < 8 ? 255 : 220);
            const auto alpha = static_cast<uint32_t>(coverage * 255);
            // Alpha sits in the top byte to match the ARGB8888 texture. The colour is not
            // multiplied by alpha, because the blend mode does that when drawing.
            pixels[static_cast<size_t>(y * BLOCK + x)] =
                (alpha << 24) | (shade << 16) | (shade << 8) | shade;
        }
    }
    return pixels;
}

} // namespace

int main(int argc, char** argv) {
    const int sprites = argc > 1 ? std::atoi(argv[1]) : 150;
    const int particles = argc > 2 ? std::atoi(argv[2]) : 0;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 600;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl_loop: %s\n", SDL_GetError());
        return 1;
    }
    // The status outlives the inner scope, which destroys the texture, renderer and window, in
    // that order, before SDL_Quit runs.
    int status = 0;
    {
        std::unique_ptr<SDL_Window, SdlDeleter> window(SDL_CreateWindow(
            "bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT, 0));
        // A failed step leaves null and skips the later ones, so the single texture check below
        // covers all three and SDL_GetError still holds the cause.
        std::unique_ptr<SDL_Renderer, SdlDeleter> renderer(
            window ? SDL_CreateRenderer(window.get(), -1, 0) : nullptr);
        std::unique_ptr<SDL_Texture, SdlDeleter> texture(
            renderer ? SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, BLOCK, BLOCK)
                     : nullptr);
        if (!texture) {
            std::fprintf(stderr, "bare_sdl_loop: %s\n", SDL_GetError());
            status = 1;
        } else {
            const std::vector<uint32_t> pixels = BlockPixels();
            // The pitch is in bytes: 64 pixels of 4 bytes make 256 per row.
            SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), BLOCK * 4);
            SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
            std::vector<double> times;
            times.reserve(static_cast<size_t>(frames));
            int64_t firstPresentUnixMs = 0;
            for (int frame = 0; frame < frames; ++frame) {
                const double start = ThreadCpuMilliseconds();
                SDL_Event event;
                // Events are drained and dropped, a close request included, so the run lasts for
                // the requested number of frames.
                while (SDL_PollEvent(&event)) {
                }
                SDL_SetRenderDrawColor(renderer.get(), 20, 23, 33, 255);
                SDL_RenderClear(renderer.get());
                for (int i = 0; i < sprites; ++i) {
                    // The last indexes are the shards, drawn over the blocks: 150 sprites with 50
                    // particles make 100 to 149 shards.
                    const bool shard = i >= sprites - particles;
                    const float size = shard ? 12.0f : 58.0f;
                    // Sprites step 61 pixels across and wrap at 480, dropping a row every eight.
                    // Adding the frame number moves each down a pixel per frame until it wraps at
                    // 700.
                    const SDL_FRect target{static_cast<float>(20 + (i * 61) % 480),
                                           static_cast<float>(120 + ((i / 8) * 61 + frame) % 700),
                                           size, size};
                    // Tint and alpha belong to the shared texture, so they are set for each
                    // sprite; otherwise a shard's values would carry over to the next frame's
                    // blocks.
                    SDL_SetTextureColorMod(texture.get(), shard ? 250 : 255, shard ? 180 : 255,
                                           shard ? 60 : 255);
                    SDL_SetTextureAlphaMod(texture.get(), shard ? 200 : 255);
                    // Shards turn 3 degrees a frame about their own centre, each offset by its
                    // index.
                    if (shard)
                        SDL_RenderCopyExF(renderer.get(), texture.get(), nullptr, &target,
                                          frame * 3.0 + i, nullptr, SDL_FLIP_NONE);
                    else
                        SDL_RenderCopyF(renderer.get(), texture.get(), nullptr, &target);
                }
                // SDL may queue draws until the present, so it has to fall inside the timed span.
                SDL_RenderPresent(renderer.get());
                if (frame == 0)
                    firstPresentUnixMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count();
                times.push_back(ThreadCpuMilliseconds() - start);
            }
            std::sort(times.begin(), times.end());
            // Nearest-rank percentile, which relies on the sort above. For 600 frames, 0.5 reads
            // index 299 and 0.99 reads index 593; a run of no frames reports 0.
            auto percentile = [&times](double fraction) {
                if (times.empty())
                    return 0.0;
                const auto index =
                    static_cast<size_t>(std::ceil(fraction * static_cast<double>(times.size()))) -
                    1;
                return times[std::min(index, times.size() - 1)];
            };
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer.get(), &info);
            std::printf("{\"sprites\":%d,\"particles\":%d,\"frames\":%d,\"p50Ms\":%.3f,\"p99Ms\":%."
                        "3f,\"renderer\":\"%s\",\"firstPresentUnixMs\":%lld}\n",
                        sprites, particles, frames, percentile(0.5), percentile(0.99), info.name,
                        static_cast<long long>(firstPresentUnixMs));
        }
    }
    SDL_Quit();
    return status;
}
