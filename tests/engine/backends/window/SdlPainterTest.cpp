// The painter lives in the window library, built only with the window.
#ifdef BP_HAVE_WINDOW
#include "engine/backends/window/SdlPainter.h"
#include "engine/backends/window/SdlDeleter.h"
#include "engine/backends/window/TextureCache.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 120;
constexpr int HEIGHT = 90;

// Stripes in every channel, so a picture read a pixel off shows.
std::shared_ptr<Texture> Striped(int side, float rimAlpha, const char* name) {
    auto texture = std::make_shared<Texture>(side, side, name);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool rim = x < 2 || y < 2 || x >= side - 2 || y >= side - 2;
            texture->SetPixel(x, y,
                              Rgba{0.1f + 0.05f * static_cast<float>(x % 7),
                                   0.2f + 0.1f * static_cast<float>(y % 5),
                                   static_cast<float>((x + y) % 2), rim ? rimAlpha : 1.0f});
        }
    texture->Apply();
    return texture;
}

// A picture drawn 1:1 at its target, or (without a texture) an opaque fill.
struct Step {
    std::shared_ptr<Texture> texture;
    SDL_FRect target;
    Rgba colour{1, 1, 1, 1};
};

struct CompositeCase {
    std::string name;
    // A second see-through block over the first, itself blended over the first's composite.
    bool stacked = false;
    // An opaque fill drawn between the backdrop and the block, under part of the block.
    bool between = false;
    // The backdrop stops short of the block's right edge.
    bool backdropShort = false;
    // The backdrop's tint changes once the composites are made.
    bool backdropChanges = false;
    bool composited = true;
};

void PrintTo(const CompositeCase& c, std::ostream* out) {
    *out << c.name;
}

class SdlPainterTest : public ::testing::TestWithParam<CompositeCase> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        _window.reset(SDL_CreateWindow("painter", 0, 0, WIDTH, HEIGHT, 0));
        ASSERT_TRUE(_window) << SDL_GetError();
        _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE));
        ASSERT_TRUE(_renderer) << SDL_GetError();
        _textures = std::make_unique<TextureCache>(_renderer.get());
    }

    void TearDown() override {
        _textures.reset();
        _renderer.reset();
        _window.reset();
        SDL_Quit();
    }

    // Draws the steps as one whole frame and reads it back.
    std::vector<uint32_t> Draw(SdlPainter& painter, const std::vector<Step>& steps) {
        painter.BeginFrame(Rgba{0, 0, 0, 1}, SDL_Rect{0, 0, WIDTH, HEIGHT},
                           SdlPainter::BackgroundScope::WholeDrawable);
        for (const Step& step : steps) {
            if (!step.texture) {
                painter.Fill(step.target, step.colour);
                continue;
            }
            const SDL_Rect source{0, 0, step.texture->Width(), step.texture->Height()};
            painter.DrawSprite(step.texture, source, step.target, 0, SDL_FPoint{0, 0},
                               SDL_FLIP_NONE, step.colour);
        }
        painter.EndFrame(SdlPainter::Redraw::Whole);
        _textures->EndFrame();
        std::vector<uint32_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT);
        EXPECT_EQ(SDL_RenderReadPixels(_renderer.get(), nullptr, SDL_PIXELFORMAT_RGB888,
                                       pixels.data(), WIDTH * 4),
                  0)
            << SDL_GetError();
        return pixels;
    }

    SdlWindowPtr _window;
    SdlRendererPtr _renderer;
    std::unique_ptr<TextureCache> _textures;
};

} // namespace

// A see-through picture that stays over one opaque picture is drawn as a copy blended over it
// ahead of time: the screen must show exactly what blending it there every frame shows. The
// reference draws the same frames with a one-pixel fill between each picture and the one below,
// which leaves nothing for a picture to be blended over ahead of time.
TEST_P(SdlPainterTest, APictureBlendedAheadOfTimeShowsWhatBlendingItThereShows) {
    const CompositeCase& c = GetParam();
    auto backdrop = Striped(8, 1, "backdrop");
    auto block = Striped(16, 0.4f, "block");
    auto top = Striped(12, 0.6f, "top");
    auto scene = [&](bool spoiled, Rgba backdropTint) {
        std::vector<Step> steps{
            {backdrop, SDL_FRect{0, 0, c.backdropShort ? 50.0f : WIDTH, HEIGHT}, backdropTint}};
        if (c.between)
            steps.push_back({nullptr, SDL_FRect{40, 25, 20, 30}, Rgba{0, 0.7f, 0.3f, 1}});
        steps.push_back({block, SDL_FRect{30, 20, 24, 24}});
        if (c.stacked)
            steps.push_back({top, SDL_FRect{33, 24, 18, 18}});
        if (!spoiled)
            return steps;
        std::vector<Step> withSpoilers;
        for (size_t i = 0; i < steps.size(); ++i) {
            if (i > 0 && steps[i].texture)
                withSpoilers.push_back(
                    {nullptr, SDL_FRect{steps[i].target.x, steps[i].target.y, 1, 1}});
            withSpoilers.push_back(steps[i]);
        }
        return withSpoilers;
    };
    // Two frames make the block's composite, two more the stacked one's over it; a changed
    // backdrop is drawn as it is for a frame, then blended over again.
    constexpr int FRAMES = 7;
    auto draw = [&](bool spoiled) {
        SdlPainter painter(_renderer.get(), *_textures, true);
        painter.SetView(Letterbox(WIDTH, HEIGHT, WIDTH, HEIGHT, WIDTH, HEIGHT));
        std::vector<uint32_t> shown;
        for (int frame = 0; frame < FRAMES; ++frame) {
            const bool changed = c.backdropChanges && frame >= FRAMES - 3;
            shown =
                Draw(painter, scene(spoiled, changed ? Rgba{0.5f, 0.9f, 1, 1} : Rgba{1, 1, 1, 1}));
        }
        EXPECT_EQ(painter.Composites() > 0, c.composited && !spoiled);
        return shown;
    };
    const std::vector<uint32_t> composited = draw(false);
    const std::vector<uint32_t> reference = draw(true);
    std::vector<bool> spoiler(composited.size(), false);
    for (const Step& step : scene(true, Rgba{1, 1, 1, 1}))
        if (!step.texture && step.target.w == 1)
            spoiler[static_cast<size_t>(step.target.y) * WIDTH +
                    static_cast<size_t>(step.target.x)] = true;
    int differing = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const size_t at = static_cast<size_t>(y) * WIDTH + x;
            if (!spoiler[at] && composited[at] != reference[at] && ++differing <= 3)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << composited[at]
                              << " instead of " << reference[at];
        }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlPainterTest,
    ::testing::Values(CompositeCase{"OverTheBackdrop"},
                      CompositeCase{"StackedOverAnotherBlendedAheadOfTime", true},
                      CompositeCase{"PartlyOverAnotherPicture", false, true, false, false, false},
                      CompositeCase{"PastTheBackdropsEdge", false, false, true, false, false},
                      CompositeCase{"OverABackdropThatChanges", false, false, false, true}),
    [](const ::testing::TestParamInfo<CompositeCase>& testInfo) { return testInfo.param.name; });
#endif
