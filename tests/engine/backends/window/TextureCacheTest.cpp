// The texture cache lives in the window library, built only with the window.
#ifdef BP_HAVE_WINDOW
#include "engine/backends/window/TextureCache.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Sizes = std::vector<std::pair<int, int>>;

// The sizes to bake a picture's draws at, one frame per entry of `frames`.
std::vector<Sizes> BakeSizes(const std::vector<Sizes>& frames) {
    TextureCache cache(nullptr);
    auto texture = std::make_shared<Texture>(64, 64, "Piece");
    const SDL_Rect region{0, 0, 64, 64};
    std::vector<Sizes> out;
    for (const Sizes& frame : frames) {
        Sizes baked;
        for (auto [width, height] : frame) {
            const TextureCache::BakeExtent size =
                cache.BakeSize(texture, region, width, height, Rgba{1, 1, 1, 1});
            baked.emplace_back(size.width, size.height);
        }
        out.push_back(baked);
        cache.EndFrame();
    }
    return out;
}

} // namespace

TEST(TextureCacheBakeSize, ASizeInMotionIsBakedInEvenStepsAndASizeAtRestExactly) {
    // Growing by 3 pixels a frame, then resting at 45 (the first rest frame is still a new size).
    EXPECT_EQ(BakeSizes({{{30, 30}}, {{33, 33}}, {{36, 35}}, {{39, 39}}, {{45, 45}}, {{45, 45}}}),
              (std::vector<Sizes>{
                  {{30, 30}}, {{34, 34}}, {{36, 36}}, {{40, 40}}, {{46, 46}}, {{45, 45}}}));
}

TEST(TextureCacheBakeSize, PicturesAtRestAtSeveralSizesAndAPictureDrawnAnewKeepTheirSizes) {
    // The board's pieces and the tray's half-size pieces share a picture; a picture shown again
    // after frames unseen is new.
    EXPECT_EQ(BakeSizes({{{61, 61}, {31, 31}}, {{61, 61}, {31, 31}}, {}, {{47, 47}}}),
              (std::vector<Sizes>{{{61, 61}, {31, 31}}, {{61, 61}, {31, 31}}, {}, {{47, 47}}}));
}
#endif
