/*
 * Runs the window backend against SDL's dummy video driver and software renderer and checks what
 * reaches the screen, the input and the sound. A test sets up a world, runs frames through it and
 * then reads a captured PNG by pixel, or the state that a probe component copied inside the frame.
 * Input goes in as SDL events pushed to the queue, so a frame has to run before its effect can be
 * seen. The fixtures build on one another: one adds canvas widgets, one takes the fonts away, one
 * sends sound to a file. Without the window build, a single skipped test stands in their place.
 */
#include <atomic>
#include <gtest/gtest.h>

#ifdef BP_HAVE_WINDOW

#include "TempFolder.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/backends/window/PngPicture.h"
#include "engine/backends/window/WindowBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/GUI.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace {

// The seconds one RunFrame advances the world, so 60 frames make one second; the particle test
// counts on that.
constexpr float FRAME = 1.0f / 60;
// orthographicSize 5 on a 960 pixel high screen.
constexpr float PIXELS_PER_UNIT = 96;

using Picture = PngPicture;

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 3) {
    // Compares channel by channel. The tolerance takes up the rounding from float colours to
    // bytes: 0.5 × 255 is 127.5, which may come out as 127 or 128.
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rgb(" << actual.r << ", " << actual.g << ", " << actual.b << ") instead of rgb("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// Reads the pointer and keys inside a frame, where the "this frame" flags are set.
class InputProbe : public Component {
public:
    // These keep the values of the last frame until the next Update, so a test reads them after
    // RunFrame returns.
    bool down = false, up = false, held = false, keyC = false;
    // The watched key names pressed in the last frame.
    std::vector<std::string> keys;
    // In logical screen pixels with y up: the top of the 960 pixel high screen is y 960.
    Vec2 position;
    // Empty while no finger acts as the pointer.
    std::optional<int> touch;

protected:
    // Every frame: takes the frame's input.
    void Update() override {
        down = Input::GetMouseButtonDown(0);
        up = Input::GetMouseButtonUp(0);
        held = Input::GetMouseButton(0);
        keyC = Input::GetKeyDown('c');
        // Emptied first, so the list holds this frame's presses and not those of earlier frames.
        keys.clear();
        for (const char* name :
             {"1", "Tab", "Left", "Right", "Up", "Down", "Return", "Space", "Escape"})
            if (Input::GetKeyDown(name))
                keys.push_back(name);
        position = Input::MousePosition();
        touch = Input::FirstTouchId();
    }
};

// Gives each test an open backend, a world with a black-background camera, and a probe. Derived
// fixtures change audioDriver or fontFolder before they call SetUp, which reads both.
class WindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The drivers have to be named before the backend opens, since SDL looks at these
        // variables when it starts its video, renderer and audio.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", audioDriver, 1);
        // The log and the input are shared by the whole process, so what an earlier test left
        // there would count in this one.
        Log::Clear();
        Input::Reset();
        WindowBackend::Options options;
        options.vsync = false;
        options.fontFolder = fontFolder;
        backend = std::make_unique<WindowBackend>(options);
        std::string error;
        // A fatal failure here keeps the test body from running, so no test meets the null world;
        // TearDown still runs.
        ASSERT_TRUE(backend->Open(error)) << error;
        // The world gets a plain pointer to the backend, which the fixture goes on owning and
        // which must outlive the world.
        world = std::make_unique<World>(backend.get());
        GameObject& eye = world->CreateObject("Main Camera");
        // Centred on the origin and set back from the sprites at z 0, so world (0, 0) falls on the
        // middle of the screen, as PixelOf assumes.
        eye.SetPosition(Vec3{0, 0, -10});
        camera = eye.AddComponent<Camera>();
        camera->backgroundColor = Rgba{0, 0, 0, 1};
        probe = eye.AddComponent<InputProbe>();
    }

    // The world goes first because it points at the backend. Input and screen size are
    // process-wide, and the resize test leaves the screen 720 wide, so both are put back for the
    // next test.
    void TearDown() override {
        world.reset();
        backend.reset();
        Input::Reset();
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }

    // The side is passed as the pixels per unit too, so the sprite measures one world unit, 96
    // screen pixels, whatever its side.
    static std::shared_ptr<Sprite> Square(Rgba colour, int side = 8) {
        auto texture = std::make_shared<Texture>(side, side, "square");
        texture->Fill(colour);
        texture->Apply();
        return Sprite::Create(texture, static_cast<float>(side));
    }

    // Makes a sprite one unit large on an object of its own. The caller may go on changing the
    // returned renderer or its object between frames.
    Handle<SpriteRenderer> AddSprite(const char* name, Vec3 position, Rgba colour,
                                     const char* layer = "Default", int order = 0) {
        GameObject& object = world->CreateObject(name);
        object.SetPosition(position);
        auto renderer = object.AddComponent<SpriteRenderer>();
        // White pixels leave the shown colour to the renderer's tint alone, so a test can recolour
        // the sprite through `color`.
        renderer->sprite = Square(Rgba{1, 1, 1, 1});
        renderer->color = colour;
        renderer->sortingLayerName = layer;
        renderer->sortingOrder = order;
        return renderer;
    }

    // Runs a frame before it captures, so changes made just before the call are in the picture,
    // and time moves on by one frame with each call. The file is written over each time.
    Picture Capture() {
        world->RunFrame(FRAME);
        const std::string path = (folder / "frame.png").string();
        std::string error;
        EXPECT_TRUE(backend->CaptureScreen(path, error)) << error;
        return Picture(path);
    }

    // The drawable pixel (y down) of a world point.
    static std::pair<int, int> PixelOf(Vec2 world) {
        // Holds for a 540 × 960 screen with the camera at the origin. World (1, -2) gives 270 + 96
        // = 366 across and 480 + 192 = 672 down: world y grows upwards and pixel y downwards,
        // hence the minus.
        return {static_cast<int>(270 + world.x * PIXELS_PER_UNIT),
                static_cast<int>(480 - world.y * PIXELS_PER_UNIT)};
    }

    // Queues the event for the backend's own window. It takes effect in the next frame, not in
    // this call.
    void PushWindowEvent(Uint8 windowEvent) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = backend->WindowId();
        event.window.event = windowEvent;
        SDL_PushEvent(&event);
    }

    // Read once, in SetUp; a later change has no effect on the open backend.
    const char* audioDriver = "dummy";
    // Empty for the assets' fonts.
    std::string fontFolder;
    // Declared before the world, so that even without TearDown the world, which points at it,
    // would be destroyed first.
    std::unique_ptr<WindowBackend> backend;
    std::unique_ptr<World> world;
    Handle<Camera> camera;
    Handle<InputProbe> probe;
    TempFolder folder{"bp-window"};
};

TEST_F(WindowBackendTest, CapturesTheLogicalScreenAtItsSizeInTheCameraBackground) {
    // Times 255 these channels are 51, 102 and 153, the values looked for near two opposite
    // corners.
    camera->backgroundColor = Rgba{0.2f, 0.4f, 0.6f, 1};
    const Picture picture = Capture();
    ASSERT_TRUE(picture.Valid());
    EXPECT_EQ(picture.Width(), 540);
    EXPECT_EQ(picture.Height(), 960);
    EXPECT_TRUE(Near(picture.At(5, 5), {51, 102, 153}));
    EXPECT_TRUE(Near(picture.At(530, 950), {51, 102, 153}));
}

TEST_F(WindowBackendTest, AResizeLetterboxesTheSceneAndTheNextSceneTakesTheWindowsShape) {
    camera->backgroundColor = Rgba{0.2f, 0.4f, 0.6f, 1};
    // The scene brings its own camera with the same background colour, so the checks after the
    // load can expect the same rgb.
    world->RegisterScene("Next", [] {
        GameObject& eye = World::Current().CreateObject("Main Camera");
        eye.SetPosition(Vec3{0, 0, -10});
        eye.AddComponent<Camera>()->backgroundColor = Rgba{0.2f, 0.4f, 0.6f, 1};
    });
    SDL_SetWindowSize(SDL_GetWindowFromID(backend->WindowId()), 720, 960);
    // Pushed by hand, so that the backend hears of the new size without relying on the dummy
    // driver to report it.
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);

    // The 540-wide picture stays whole in the middle; the spare width is bars at the sides.
    const Picture resized = Capture();
    // A resize alone leaves the logical screen as it is. The scale is min(720 / 540, 960 / 960) =
    // 1, so 720 - 540 = 180 pixels are spare, 90 at each side. The capture holds the logical
    // screen without the bars.
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_TRUE(backend->View().HasBars());
    EXPECT_FLOAT_EQ(backend->View().Viewport().x, 90);
    EXPECT_EQ(resized.Width(), 540);
    EXPECT_EQ(resized.Height(), 960);

    // Loading a scene is what fits the logical screen to the window, and the new size holds at
    // once, before any frame has run.
    world->LoadSceneNow("Next");
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 960);
    const Picture fitted = Capture();
    EXPECT_FALSE(backend->View().HasBars());
    EXPECT_EQ(fitted.Width(), 720);
    // Columns 5 and 715 lay in the 90 pixel bars before the load; the camera background there
    // shows that the scene now reaches both edges.
    EXPECT_TRUE(Near(fitted.At(5, 480), {51, 102, 153}));
    EXPECT_TRUE(Near(fitted.At(715, 480), {51, 102, 153}));
}

TEST_F(WindowBackendTest, PlacesASpriteWhereTheCameraSeesIt) {
    // One world unit square around (1, -2): pixels 318..414 across, 630..726 down.
    AddSprite("square", Vec3{1, -2, 0}, Rgba{1, 0, 0, 1});
    const Picture picture = Capture();
    const auto [x, y] = PixelOf(Vec2{1, -2});
    EXPECT_TRUE(Near(picture.At(x, y), {255, 0, 0}));
    // The square reaches 48 pixels from its centre: 46 is just inside and 52 just outside, so a
    // shift or a wrong scale of a few pixels fails.
    EXPECT_TRUE(Near(picture.At(x - 46, y + 46), {255, 0, 0}));
    EXPECT_TRUE(Near(picture.At(x - 52, y), {0, 0, 0}));
    EXPECT_TRUE(Near(picture.At(x, y - 52), {0, 0, 0}));
}

// Two sprites at one place, red created first and blue second; firstOnTop tells which colour has
// to show.
struct StackCase {
    const char* name;
    const char* firstLayer;
    int firstOrder;
    const char* secondLayer;
    int secondOrder;
    bool firstOnTop;
};

class WindowStacking : public WindowBackendTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(WindowStacking, DrawsByLayerThenOrderThenCreation) {
    const StackCase& c = GetParam();
    // Both cover the same pixels completely and are opaque, so the middle pixel shows the colour
    // of whichever was drawn last.
    AddSprite("first", Vec3{0, 0, 0}, Rgba{1, 0, 0, 1}, c.firstLayer, c.firstOrder);
    AddSprite("second", Vec3{0, 0, 0}, Rgba{0, 0, 1, 1}, c.secondLayer, c.secondOrder);
    const Picture picture = Capture();
    const auto [x, y] = PixelOf(Vec2{0, 0});
    EXPECT_TRUE(Near(picture.At(x, y), c.firstOnTop ? Rgb{255, 0, 0} : Rgb{0, 0, 255}));
}

// The cases rank the three keys: layer beats order (Front at -5 lies above Default at 50), order
// beats creation (3 above 2, though created first), and creation decides when both are equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowStacking,
    ::testing::Values(StackCase{"FrontAboveDefaultDespiteOrder", "Front", -5, "Default", 50, true},
                      StackCase{"DefaultBelowFrontDespiteCreation", "Default", 0, "Front", 0,
                                false},
                      StackCase{"HigherOrderAboveInOneLayer", "Default", 3, "Default", 2, true},
                      StackCase{"LaterCreationAboveOnEqualOrder", "Front", 1, "Front", 1, false}),
    [](const ::testing::TestParamInfo<StackCase>& testInfo) {
        // GoogleTest builds the test's name from this, so a case name has to be unique and made of
        // letters and digits.
        return std::string(testInfo.param.name);
    });

TEST_F(WindowBackendTest, SkipsInactiveAndDisabledRenderers) {
    // One sprite is switched off through its object, the other through its component alone; the
    // black background has to show at both places, pixels 174 and 366 across.
    AddSprite("hidden", Vec3{-1, 0, 0}, Rgba{1, 0, 0, 1})->Object().SetActive(false);
    AddSprite("disabled", Vec3{1, 0, 0}, Rgba{1, 0, 0, 1})->SetEnabled(false);
    const Picture picture = Capture();
    EXPECT_TRUE(Near(picture.At(PixelOf({-1, 0}).first, 480), {0, 0, 0}));
    EXPECT_TRUE(Near(picture.At(PixelOf({1, 0}).first, 480), {0, 0, 0}));
}

struct BackdropCase {
    const char* name;
    // A picture of one colour is filled, one with a gradient copied from its baked copy.
    bool gradient;
    // Units across: 6 cover the screen, 4 leave a strip on each side, where a marker is drawn.
    float width;
    // What happens in the last frame: to the backdrop, or to the marker beside a narrow one.
    enum class Change { Stays, MovedAside, Translucent, Hidden, MarkerHidden } change;
};

class WindowBackdrop : public WindowBackendTest,
                       public ::testing::WithParamInterface<BackdropCase> {};

// Where an opaque backdrop covers the screen the background fill is left out; where it does not
// (any more), the frame shows the background again, never what the frame before left there.
TEST_P(WindowBackdrop, TheBackgroundShowsWhereTheBackdropNoLongerCovers) {
    const BackdropCase& c = GetParam();
    camera->backgroundColor = Rgba{0, 0, 1, 1};
    auto texture = std::make_shared<Texture>(8, 8, "backdrop");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texture->SetPixel(x, y,
                              Rgba{c.gradient ? 0.6f + 0.05f * static_cast<float>(y) : 1, 0, 0, 1});
    // The gradient runs from 0.6 to 0.95 in red, 153 to 242 as bytes, and the plain picture is at
    // 255. That is why the test bounds the red value from below and otherwise compares it with
    // itself.
    texture->Apply();
    auto backdrop = AddSprite("backdrop", Vec3{0, 0, 0}, Rgba{1, 1, 1, 1});
    backdrop->sprite = Sprite::Create(texture, 8);
    // 11 units high (1056 pixels) and 6 across (576) cover the 540 × 960 screen around its middle.
    backdrop->Object().SetLocalScale(Vec3{c.width, 11, 1});
    // Drawn after the backdrop, in the strip a narrow one leaves at the left (pixel 20).
    auto marker = AddSprite("marker", Vec3{-2.6f, 0, 0}, Rgba{0, 1, 0, 1});
    // A backdrop 4 units wide covers pixels 78 to 462. The marker's right edge lies at about 68,
    // so it stays clear of the backdrop, and pixel 20 shows the marker alone.
    marker->Object().SetActive(c.width < 6);
    // Large pictures are baked once they kept their size for a frame.
    Capture();
    const Picture covered = Capture();
    const Rgb middle = covered.At(270, 480);
    EXPECT_GT(middle.r, 140);
    // Compared with its own red value, this checks that green and blue are zero: none of the blue
    // background may shine through.
    EXPECT_TRUE(Near(middle, {middle.r, 0, 0}));
    if (c.width < 6) {
        EXPECT_TRUE(Near(covered.At(20, 480), {0, 255, 0}));
    }
    // Applied after two frames with the backdrop at rest, so the next frame has to notice the
    // change and not go on as before.
    switch (c.change) {
    case BackdropCase::Change::Stays:
        break;
    case BackdropCase::Change::MovedAside:
        // 3 units are 288 pixels, which puts the backdrop at 270 to 846: pixel 20 is uncovered and
        // pixel 520 is still covered.
        backdrop->Object().SetPosition(Vec3{3, 0, 0});
        break;
    case BackdropCase::Change::Translucent:
        backdrop->color = Rgba{1, 1, 1, 0.5f};
        break;
    case BackdropCase::Change::Hidden:
        backdrop->Object().SetActive(false);
        break;
    case BackdropCase::Change::MarkerHidden:
        // The backdrop itself does not change here. What has to come back is the background under
        // the marker, in a strip the backdrop never covered.
        marker->Object().SetActive(false);
        break;
    }
    const Picture after = Capture();
    const Rgb left = after.At(20, 480);
    switch (c.change) {
    case BackdropCase::Change::Stays:
        EXPECT_TRUE(Near(after.At(270, 480), middle));
        break;
    case BackdropCase::Change::MarkerHidden:
        EXPECT_TRUE(Near(left, {0, 0, 255}));
        EXPECT_TRUE(Near(after.At(270, 480), middle));
        break;
    case BackdropCase::Change::MovedAside:
        EXPECT_TRUE(Near(left, {0, 0, 255}));
        // The gradient's red value is not fixed here, so it is taken from the picture itself; the
        // check is that no blue or green mixes in.
        EXPECT_TRUE(Near(after.At(520, 480), {after.At(520, 480).r, 0, 0}));
        break;
    case BackdropCase::Change::Translucent:
        // Half the backdrop's red over half the blue background: a middle of 255 gives (128, 0,
        // 128). The wider tolerance leaves room for rounding in both the tint and the blend.
        EXPECT_TRUE(
            Near(after.At(270, 480), {static_cast<int>(std::lround(middle.r * 0.5)), 0, 128}, 4));
        break;
    case BackdropCase::Change::Hidden:
        EXPECT_TRUE(Near(left, {0, 0, 255}));
        break;
    }
}

// Every change that applies to a width runs once with the one-colour picture and once with the
// gradient, because the two are drawn in different ways.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowBackdrop,
    ::testing::Values(
        BackdropCase{"FilledStays", false, 6, BackdropCase::Change::Stays},
        BackdropCase{"FilledMovedAside", false, 6, BackdropCase::Change::MovedAside},
        BackdropCase{"FilledTranslucent", false, 6, BackdropCase::Change::Translucent},
        BackdropCase{"FilledHidden", false, 6, BackdropCase::Change::Hidden},
        BackdropCase{"FilledNarrowMarkerHidden", false, 4, BackdropCase::Change::MarkerHidden},
        BackdropCase{"CopiedStays", true, 6, BackdropCase::Change::Stays},
        BackdropCase{"CopiedMovedAside", true, 6, BackdropCase::Change::MovedAside},
        BackdropCase{"CopiedTranslucent", true, 6, BackdropCase::Change::Translucent},
        BackdropCase{"CopiedHidden", true, 6, BackdropCase::Change::Hidden},
        BackdropCase{"CopiedNarrowMarkerHidden", true, 4, BackdropCase::Change::MarkerHidden}),
    [](const ::testing::TestParamInfo<BackdropCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

// The software renderer copies the opaque middle of a baked picture on its own and blends only
// the rim around it; the result must be what blending the whole picture gives.
TEST_F(WindowBackendTest, ABakedPictureCopiedInPartsShowsWhatBlendingItWholeShows) {
    camera->backgroundColor = Rgba{0, 0, 1, 1};
    auto texture = std::make_shared<Texture>(16, 16, "block");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The rim is one texture pixel wide and half transparent. At 144 screen pixels for 16
            // texture pixels it is 9 pixels wide on the screen.
            const bool rim = x < 1 || y < 1 || x > 14 || y > 14;
            // Stripes, so a middle copied a pixel off shows.
            texture->SetPixel(
                x, y,
                rim ? Rgba{1, 1, 0, 0.5f}
                    : Rgba{static_cast<float>(x % 2), 0.5f, static_cast<float>(y % 2), 1});
        }
    texture->Apply();
    auto block = AddSprite("block", Vec3{0, 0, 0}, Rgba{1, 1, 1, 1});
    block->sprite = Sprite::Create(texture, 16);
    // 144 pixels across, a size baked at once.
    block->Object().SetLocalScale(Vec3{1.5f, 1.5f, 1});
    const Picture split = Capture();
    // Not quite opaque: drawn whole, blended, from the same baked copy.
    block->color = Rgba{1, 1, 1, 0.999f};
    const Picture whole = Capture();
    // The block reaches 72 pixels from the middle, so offsets from -76 to 74 start and end outside
    // it. The two slanted lines, one flat and one steep, cross the rim, the seam between the parts
    // and the stripes in both directions.
    for (int offset = -76; offset <= 76; offset += 3) {
        EXPECT_TRUE(Near(split.At(270 + offset, 480 + offset / 2),
                         whole.At(270 + offset, 480 + offset / 2), 1))
            << offset;
        EXPECT_TRUE(Near(split.At(270 - offset / 3, 480 + offset),
                         whole.At(270 - offset / 3, 480 + offset), 1))
            << offset;
    }
}

TEST_F(WindowBackendTest, TintsWithTheRendererColourAndBlendsItsAlpha) {
    AddSprite("under", Vec3{0, 0, 0}, Rgba{0, 0, 1, 1});
    AddSprite("over", Vec3{0, 0, 0}, Rgba{1, 1, 0, 0.5f});
    const Picture picture = Capture();
    // Yellow at half alpha over blue: red and green get half of 255 from above, blue keeps half of
    // its own, so all three channels meet near 128.
    EXPECT_TRUE(Near(picture.At(270, 480), {128, 128, 128}, 4));
}

TEST_F(WindowBackendTest,
       LetsTheBackgroundShowThroughTheTransparentPixelsOfATintedStretchedSprite) {
    AddSprite("under", Vec3{0, 0, 0}, Rgba{0, 0, 1, 1})->Object().SetLocalScale(Vec3{3, 3, 1});
    auto texture = std::make_shared<Texture>(8, 8, "half");
    texture->Fill(Rgba{1, 1, 1, 1});
    // The left half becomes fully transparent but stays white, so a tint that ignored alpha would
    // show as red there.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            texture->SetPixel(x, y, Rgba{1, 1, 1, 0});
    texture->Apply();
    auto over = AddSprite("over", Vec3{0, 0, 0}, Rgba{1, 0, 0, 1});
    over->sprite = Sprite::Create(texture, 8);
    // Stretches the one-unit sprite to 1.5 units, 144 pixels. Each half is then 72 wide, and 36
    // pixels from the middle is the centre of a half. The blue sprite below is 288 wide and lies
    // under both.
    over->drawSize = Vec2{1.5f, 1.5f};
    const Picture picture = Capture();
    EXPECT_TRUE(Near(picture.At(270 - 36, 480), {0, 0, 255}));
    EXPECT_TRUE(Near(picture.At(270 + 36, 480), {255, 0, 0}));
}

TEST_F(WindowBackendTest, RotatesAndScalesAboutThePivot) {
    auto renderer = AddSprite("bar", Vec3{0, 0, 0}, Rgba{0, 1, 0, 1});
    // 3 × 0.5 units, turned a quarter: a tall bar 0.5 wide and 3 high.
    renderer->Object().SetLocalScale(Vec3{3, 0.5f, 1});
    // Turned, the bar reaches 144 pixels up and down and 24 to the sides: 130 above and below hit
    // it, 60 to the right misses. Unturned, each of the three checks would come out the other way
    // round.
    renderer->Object().SetRotation(90);
    const Picture picture = Capture();
    EXPECT_TRUE(Near(picture.At(270, 480 - 130), {0, 255, 0}));
    EXPECT_TRUE(Near(picture.At(270, 480 + 130), {0, 255, 0}));
    EXPECT_TRUE(Near(picture.At(270 + 60, 480), {0, 0, 0}));
}

TEST_F(WindowBackendTest, UploadsATextureAgainWhenItChanges) {
    auto renderer = AddSprite("square", Vec3{0, 0, 0}, Rgba{1, 1, 1, 1});
    EXPECT_TRUE(Near(Capture().At(270, 480), {255, 255, 255}));
    // The sprite keeps the same Texture object and only its pixels change, so a copy uploaded for
    // the first capture must not be used again.
    renderer->sprite->texture->Fill(Rgba{1, 0, 1, 1});
    renderer->sprite->texture->Apply();
    EXPECT_TRUE(Near(Capture().At(270, 480), {255, 0, 255}));
}

TEST_F(WindowBackendTest, ShowsTheTopRowOfATextureAtTheTop) {
    auto texture = std::make_shared<Texture>(2, 2, "halves");
    texture->smoothFiltering = false;
    // Row 0 is red and row 1 green. Texture rows count from the bottom, so green has to show 30
    // pixels above the middle and red 30 below.
    texture->SetPixel(0, 0, Rgba{1, 0, 0, 1});
    texture->SetPixel(1, 0, Rgba{1, 0, 0, 1});
    texture->SetPixel(0, 1, Rgba{0, 1, 0, 1});
    texture->SetPixel(1, 1, Rgba{0, 1, 0, 1});
    texture->Apply();
    auto renderer = AddSprite("halves", Vec3{0, 0, 0}, Rgba{1, 1, 1, 1});
    renderer->sprite = Sprite::Create(texture, 2);
    const Picture picture = Capture();
    EXPECT_TRUE(Near(picture.At(270, 480 - 30), {0, 255, 0}));
    EXPECT_TRUE(Near(picture.At(270, 480 + 30), {255, 0, 0}));
}

TEST_F(WindowBackendTest, DrawsParticlesInTheirColourFadingWithAge) {
    GameObject& burst = world->CreateObject("burst");
    auto particles = burst.AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->burstCount = 1;
    // Equal minimum and maximum leave no room for chance, and with no speed or gravity the
    // particle stays where it starts.
    particles->startSizeMin = particles->startSizeMax = 1;
    particles->startSpeedMin = particles->startSpeedMax = 0;
    particles->startLifetimeMin = particles->startLifetimeMax = 2;
    particles->gravity = 0;
    particles->startColor = Rgba{0, 1, 1, 1};
    particles->Play();
    // The capture passed in has already run its frame when the position is read, so both belong to
    // the same moment. at(0) throws if the particle is gone.
    auto shownAt = [&](const Picture& picture) {
        const Vec3 at = particles->Particles().at(0).position;
        const auto [x, y] = PixelOf(Vec2{at.x, at.y});
        return picture.At(x, y);
    };
    EXPECT_TRUE(Near(shownAt(Capture()), {0, 255, 255}, 12));
    // Together with the two captures, 62 frames or about 1.03 of the particle's 2 seconds pass.
    // Half faded over black, the 255 of green comes to about 125, well within the bounds.
    for (int i = 0; i < 60; ++i)
        world->RunFrame(FRAME);
    const Rgb faded = shownAt(Capture());
    EXPECT_GT(faded.g, 70);
    EXPECT_LT(faded.g, 190);
    EXPECT_EQ(faded.r, 0);
}

TEST_F(WindowBackendTest, TurnsPushedMouseEventsIntoPointerInputWithYUp) {
    // The position is given in logical pixels with y up, and the probe has to report the same
    // numbers back. A press shows as down for one frame and as held until the release.
    ASSERT_TRUE(backend->PushPointer(WindowBackend::PointerAction::Press, Vec2{100, 200}));
    world->RunFrame(FRAME);
    EXPECT_TRUE(probe->down);
    EXPECT_NEAR(probe->position.x, 100, 0.5f);
    EXPECT_NEAR(probe->position.y, 200, 0.5f);
    backend->PushPointer(WindowBackend::PointerAction::Move, Vec2{300, 700});
    world->RunFrame(FRAME);
    EXPECT_TRUE(probe->held);
    EXPECT_FALSE(probe->down);
    EXPECT_NEAR(probe->position.y, 700, 0.5f);
    backend->PushPointer(WindowBackend::PointerAction::Release, Vec2{310, 710});
    world->RunFrame(FRAME);
    EXPECT_TRUE(probe->up);
    EXPECT_FALSE(probe->held);
    EXPECT_NEAR(probe->position.x, 310, 0.5f);
}

TEST_F(WindowBackendTest, TakesTheFirstFingerAsThePointerAndIgnoresTheMouseSDLMakesOfIt) {
    // SDL gives finger positions as fractions of the window with y down, so (0.5, 0.25) is 270
    // across and, with y up, 960 × 0.75 = 720.
    auto pushFinger = [&](Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.windowID = backend->WindowId();
        SDL_PushEvent(&event);
    };
    pushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    // This id marks a mouse event that SDL made from a touch. Taken as a real click, it would move
    // the pointer to (10, 10).
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    synthetic.button.button = SDL_BUTTON_LEFT;
    synthetic.button.x = 10;
    synthetic.button.y = 10;
    SDL_PushEvent(&synthetic);
    // All three events wait in the queue for the same frame; the second finger must neither
    // replace the first nor move the pointer.
    pushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    world->RunFrame(FRAME);
    EXPECT_TRUE(probe->down);
    EXPECT_EQ(probe->touch, 7);
    EXPECT_NEAR(probe->position.x, 270, 0.5f);
    EXPECT_NEAR(probe->position.y, 720, 0.5f);
    // Lifting the second finger must leave the pointer held; only finger 7, which began the press,
    // ends it.
    pushFinger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    world->RunFrame(FRAME);
    EXPECT_TRUE(probe->held);
    pushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    world->RunFrame(FRAME);
    EXPECT_TRUE(probe->up);
    EXPECT_FALSE(probe->touch.has_value());
}

TEST_F(WindowBackendTest, CancelsTheHeldPointerWhenTheWindowLosesFocus) {
    backend->PushPointer(WindowBackend::PointerAction::Press, Vec2{100, 100});
    world->RunFrame(FRAME);
    // No release is ever pushed, so the loss of focus alone has to end the press, and it shows up
    // as an ordinary release.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    world->RunFrame(FRAME);
    EXPECT_TRUE(probe->up);
    EXPECT_FALSE(probe->held);
}

namespace {

enum class Repeat { No, Yes };

// Queues a key press and no release. The repeat flag is what tells a held key from a fresh press,
// as on a real keyboard.
void PushKey(SDL_Keycode key, Repeat repeat = Repeat::No) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat == Repeat::Yes ? 1 : 0;
    SDL_PushEvent(&event);
}

} // namespace

TEST_F(WindowBackendTest, PassesKeysOnByNameAndEscapeDoesNotEndTheWindow) {
    PushKey(SDLK_c);
    world->RunFrame(FRAME);
    EXPECT_TRUE(probe->keyC);
    const std::vector<std::pair<SDL_Keycode, std::string>> cases = {
        {SDLK_1, "1"},           {SDLK_TAB, "Tab"},     {SDLK_LEFT, "Left"},
        {SDLK_RIGHT, "Right"},   {SDLK_UP, "Up"},       {SDLK_DOWN, "Down"},
        {SDLK_RETURN, "Return"}, {SDLK_SPACE, "Space"}, {SDLK_ESCAPE, "Escape"}};
    // One key per frame and an exact match of the list: a name that lingered from the frame before
    // would fail as much as a missing one.
    for (const auto& [key, name] : cases) {
        PushKey(key);
        world->RunFrame(FRAME);
        EXPECT_EQ(probe->keys, std::vector<std::string>{name}) << name;
    }
    // Escape is the last key of the list, so by now it has been handled and the window still has
    // to be running.
    EXPECT_TRUE(backend->KeepRunning());
}

// F11 switches between full screen and a window and reaches no game code; each time the
// logical screen is fitted whole into what the window now shows, at 9:16 and centred.
TEST_F(WindowBackendTest, F11SwitchesFullScreenAndKeepsThePictureWhole) {
    for (const auto expected :
         {WindowBackend::Display::Fullscreen, WindowBackend::Display::Windowed}) {
        PushKey(SDLK_F11);
        // If the repeat of a held F11 switched as well, the two events would cancel out within the
        // frame and the display would stay as it was.
        PushKey(SDLK_F11, Repeat::Yes);
        world->RunFrame(FRAME);
        EXPECT_EQ(backend->CurrentDisplay(), expected);
        EXPECT_TRUE(probe->keys.empty());
        const Letterbox& view = backend->View();
        const Letterbox::Rect& area = view.Viewport();
        EXPECT_NEAR(area.width / area.height, 540.0f / 960.0f, 1e-3);
        // The smaller of the two ratios is the largest scale at which the whole picture still
        // fits.
        EXPECT_FLOAT_EQ(view.Scale(),
                        std::min(view.PixelWidth() / 540.0f, view.PixelHeight() / 960.0f));
        // Twice the left gap plus the picture's width gives the full width only if the gaps on
        // both sides are equal; the same goes for the height.
        EXPECT_NEAR(area.x * 2 + area.width, static_cast<float>(view.PixelWidth()), 1e-2);
        EXPECT_NEAR(area.y * 2 + area.height, static_cast<float>(view.PixelHeight()), 1e-2);
    }
}

TEST_F(WindowBackendTest, HeldArrowsRepeatAndOtherKeysActOnce) {
    // Both events carry the repeat flag with no first press before them, so Left arrives because
    // repeats count for arrows, and Return is dropped.
    PushKey(SDLK_LEFT, Repeat::Yes);
    PushKey(SDLK_RETURN, Repeat::Yes);
    world->RunFrame(FRAME);
    EXPECT_EQ(probe->keys, std::vector<std::string>{"Left"});
}

TEST_F(WindowBackendTest, AGamepadIsOpenedWhenPluggedInAndItsButtonsArriveAsTheirKeys) {
    // The test's window never has the focus, and SDL keeps gamepad events from unfocused apps.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Gamepads start at the first frame presented once the audio start is over (SoundAvailable
    // waits for it); the pad is plugged in after that frame.
    backend->SoundAvailable();
    world->RunFrame(FRAME);
    // A virtual pad with the full set of controller axes and buttons, so any button can be pressed
    // without hardware.
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int device = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(device, 0) << SDL_GetError();
    world->RunFrame(FRAME);
    // SDL finds a joystick by its instance id only while it is open, so a null result means the
    // frame above did not open the pad.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr) << "the backend did not open the gamepad";
    const std::vector<std::pair<SDL_GameControllerButton, std::vector<std::string>>> cases = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {"Left"}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {"Right"}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {"Up"}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {"Down"}},
        {SDL_CONTROLLER_BUTTON_A, {"Return"}},
        {SDL_CONTROLLER_BUTTON_B, {"Escape"}},
        {SDL_CONTROLLER_BUTTON_START, {"Escape"}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {"Tab"}},
        {SDL_CONTROLLER_BUTTON_Y, {}}};
    // Each button is released again and a frame run before the next one, so the next press is a
    // new one and no key lingers. The Y button has an empty list: it must reach the game as no
    // watched key.
    for (const auto& [button, keys] : cases) {
        SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
        world->RunFrame(FRAME);
        EXPECT_EQ(probe->keys, keys) << SDL_GameControllerGetStringForButton(button);
        SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED);
        world->RunFrame(FRAME);
        EXPECT_TRUE(probe->keys.empty());
    }
    SDL_JoystickDetachVirtual(device);
    // Lets the backend handle the unplugging while the hint is still set; the hint holds for the
    // whole process and is then given back.
    world->RunFrame(FRAME);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

TEST_F(WindowBackendTest, EndsWhenTheWindowIsClosed) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    world->RunFrame(FRAME);
    EXPECT_FALSE(backend->KeepRunning());
}

// Draws one immediate-mode label in every GUI pass.
class LabelMaker : public Component {
protected:
    // Every GUI pass.
    void OnGUI() override {
        GUIStyle style;
        style.fontSize = 40;
        GUI::Label(Rect{10, 10, 300, 60}, "GUI 42", style);
    }
};

class WindowUiTest : public WindowBackendTest {
protected:
    // A child of a screen canvas, centred, `size` canvas units large.
    template <class T> Handle<T> AddWidget(const char* name, Vec2 size) {
        // The first widget of a test creates the canvas and later ones share it, so tests without
        // widgets have none.
        if (!canvas) {
            GameObject& root = world->CreateObject("Canvas");
            canvas = root.AddComponent<Canvas>();
        }
        GameObject& object = world->CreateObject(name, &canvas->Object());
        auto widget = object.AddComponent<T>();
        // Only the size is set. The position stays at its default, which puts the widget in the
        // middle of the screen.
        object.GetComponent<RectTransform>()->sizeDelta = size;
        return widget;
    }

    // Bright pixels (every channel above 200) inside a rectangle of the picture.
    static int BrightPixels(const Picture& picture, int left, int top, int width, int height) {
        int count = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) {
                const Rgb pixel = picture.At(x, y);
                // Adds 1 when all three channels are bright. Pure red or green does not count, so
                // the white text in these tests stands apart from coloured things.
                count += pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
            }
        return count;
    }

    // Empty until the first AddWidget.
    Handle<Canvas> canvas;
};

TEST_F(WindowUiTest, DrawsTheCanvasAboveTheFrontLayer) {
    // Order 100 in the front layer still lies below the canvas. The panel reaches 30 pixels from
    // the middle and the sprite 48, so at 40 the sprite shows beside it.
    AddSprite("front", Vec3{0, 0, 0}, Rgba{1, 0, 0, 1}, "Front", 100);
    AddWidget<Image>("panel", Vec2{60, 60})->color = Rgba{0, 1, 0, 1};
    const Picture picture = Capture();
    EXPECT_TRUE(Near(picture.At(270, 480), {0, 255, 0}));
    EXPECT_TRUE(Near(picture.At(270 + 40, 480), {255, 0, 0}));
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    // Offsets from the image's centre (x right, y up, canvas units) that show, and that do not.
    Vec2 shown;
    Vec2 hidden;
};

class WindowFill : public WindowUiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(WindowFill, ShowsOnlyTheFilledPartOfAnImage) {
    const FillCase& c = GetParam();
    auto image = AddWidget<Image>("bar", Vec2{200, 200});
    image->sprite = Square(Rgba{1, 1, 1, 1});
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    const Picture picture = Capture();
    auto at = [&](Vec2 offset) {
        // Offsets are y up and picture rows y down, hence the minus. One canvas unit counts as one
        // pixel at this screen size.
        return picture.At(270 + static_cast<int>(offset.x), 480 - static_cast<int>(offset.y));
    };
    EXPECT_TRUE(Near(at(c.shown), {255, 255, 255}));
    EXPECT_TRUE(Near(at(c.hidden), {0, 0, 0}));
}

// The image reaches 100 units each way from its centre. Filled to 0.3 from the left it shows -100
// to -40, so -80 is visible and -20 is not; the other straight cases mirror this. A quarter of the
// circle, clockwise from the top, is the upper right, so (50, 50) shows and (-50, 50) does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFill,
    ::testing::Values(
        FillCase{
            "HorizontalFromTheLeft", Image::FillMethod::Horizontal, 0, 0.3f, {-80, 0}, {-20, 0}},
        FillCase{
            "HorizontalFromTheRight", Image::FillMethod::Horizontal, 1, 0.3f, {80, 0}, {20, 0}},
        FillCase{"VerticalFromTheBottom", Image::FillMethod::Vertical, 0, 0.3f, {0, -80}, {0, -20}},
        FillCase{"VerticalFromTheTop", Image::FillMethod::Vertical, 1, 0.3f, {0, 80}, {0, 20}},
        FillCase{"RadialClockwiseFromTheTop",
                 Image::FillMethod::Radial360,
                 0,
                 0.25f,
                 {50, 50},
                 {-50, 50}}),
    [](const ::testing::TestParamInfo<FillCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

TEST_F(WindowUiTest, KeepsTheCornersOfASlicedImageAtTheirSize) {
    // A white frame 2 texture pixels wide around a black centre, sliced at 2 pixels: the frame
    // stays 2 canvas units thick however large the image is drawn.
    auto texture = std::make_shared<Texture>(8, 8, "frame");
    texture->Fill(Rgba{1, 1, 1, 1});
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            texture->SetPixel(x, y, Rgba{0, 0, 0, 1});
    texture->smoothFiltering = false;
    texture->Apply();
    auto image = AddWidget<Image>("panel", Vec2{200, 200});
    image->sprite = Sprite::Create(texture, 8);
    image->sprite->border = 2;
    image->type = Image::Type::Sliced;
    const Picture picture = Capture();
    // The image's left edge is at -100: -99 falls on the 2 unit frame and -95 on the black centre.
    // Stretched without slicing, the frame would be 2 / 8 of 200 = 50 units thick and -95 would be
    // white.
    EXPECT_TRUE(Near(picture.At(270 - 99, 480), {255, 255, 255}));
    EXPECT_TRUE(Near(picture.At(270 - 95, 480), {0, 0, 0}));
    EXPECT_TRUE(Near(picture.At(270, 480 + 99), {255, 255, 255}));
}

TEST_F(WindowUiTest, WritesTextInsideItsRectangleInItsColour) {
    auto text = AddWidget<Text>("ScoreText", Vec2{300, 120});
    text->SetText("1234");
    text->fontSize = 80;
    text->color = Rgba{1, 1, 1, 1};
    const Picture picture = Capture();
    // The text's rectangle covers columns 120 to 420 and rows 420 to 540. The two empty checks
    // cover everything above row 400 and from row 560 down, which leaves 20 pixels of margin.
    EXPECT_GT(BrightPixels(picture, 120, 420, 300, 120), 400);
    EXPECT_EQ(BrightPixels(picture, 0, 0, 540, 400), 0);
    EXPECT_EQ(BrightPixels(picture, 0, 560, 540, 400), 0);
    text->color = Rgba{1, 0, 0, 1};
    // The same text in red has no bright pixels, which shows that the count above came from the
    // text's colour.
    EXPECT_EQ(BrightPixels(Capture(), 120, 420, 300, 120), 0);
}

// Each text size keeps a font of its own, up to a limit past which the font used longest ago
// takes the new size: a label drawn again once more sizes than that went through the fonts (a
// score popping up through its animation, then the score changing) looks as it did at first.
TEST_F(WindowUiTest, TextDrawnAgainAfterManyOtherSizesLooksAsItDidAtFirst) {
    auto label = AddWidget<Text>("Label", Vec2{400, 160});
    label->color = Rgba{1, 1, 1, 1};
    // Returns the bytes of the whole PNG file, so two results are equal only if the pictures match
    // in every pixel.
    auto show = [&](const std::string& text, int size) {
        label->SetText(text);
        label->fontSize = size;
        const std::string path = (folder / "text.png").string();
        world->RunFrame(FRAME);
        std::string error;
        EXPECT_TRUE(backend->CaptureScreen(path, error)) << error;
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = show("2048", 72);
    const std::string other = show("2048", 73);
    // If sizes 72 and 73 looked alike, a font left at the wrong size would pass the comparisons at
    // the end unnoticed.
    ASSERT_NE(first, other);
    // More sizes than the fonts kept, each for longer than an unused text is kept.
    for (int size = 20; size < 100; size += 2)
        show(std::to_string(size), size);
    // Compared inside EXPECT_TRUE, so that a failure does not print the bytes of two PNG files.
    EXPECT_TRUE(show("2048", 72) == first);
    EXPECT_TRUE(show("2048", 73) == other);
}

// With the software renderer a frame draws only where it differs from the one before: what
// the window then shows must be what drawing the whole frame shows, pixel for pixel, while
// pictures move, turn, fade, change their order, come and go, particles fly and text changes.
TEST_F(WindowUiTest, DrawingOnlyTheChangesShowsWhatDrawingTheWholeFrameShows) {
    auto backdrop = AddSprite("backdrop", Vec3{0, 0, 0}, Rgba{0.2f, 0.3f, 0.5f, 1}, "Default", -5);
    backdrop->Object().SetLocalScale(Vec3{6, 10.5f, 1});
    auto mover = AddSprite("mover", Vec3{-1, 0, 0}, Rgba{1, 0.5f, 0, 1});
    mover->Object().SetLocalScale(Vec3{1.5f, 1.5f, 1});
    auto turner = AddSprite("turner", Vec3{1, 1, 0}, Rgba{0, 1, 0, 1});
    turner->Object().SetLocalScale(Vec3{1.2f, 0.5f, 1});
    auto fader = AddSprite("fader", Vec3{0, -2, 0}, Rgba{1, 1, 1, 1}, "Default", 3);
    fader->Object().SetLocalScale(Vec3{2, 2, 1});
    GameObject& burst = world->CreateObject("burst");
    auto particles = burst.AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->burstCount = 40;
    particles->gravity = 2;
    particles->startLifetimeMin = particles->startLifetimeMax = 0.3f;
    particles->startColor = Rgba{1, 0.8f, 0.2f, 1};
    auto label = AddWidget<Text>("Label", Vec2{300, 100});
    label->fontSize = 48;
    label->SetText("0");

    // Sets the whole scene from the frame number, so that in every frame several things change at
    // once.
    auto settle = [&](int frame) {
        const float t = static_cast<float>(frame);
        mover->Object().SetPosition(Vec3{-1 + 0.05f * t, 0.02f * t, 0});
        turner->Object().SetRotation(7 * t);
        // At frame 29, the last, alpha is 1 - 0.87 = 0.13, so the fader gets fainter throughout
        // but never goes below zero.
        fader->color = Rgba{1, 1, 1, 1 - 0.03f * t};
        // Below the mover, then above it.
        mover->sortingOrder = frame < 12 ? 0 : 5;
        // Gone in frames 4, 13 and 22 and back in the next: the place it leaves has to be drawn
        // again as well as the place it returns to.
        turner->Object().SetActive(frame % 9 != 4);
        label->SetText(std::to_string(frame / 3));
        label->color = Rgba{1, 1, 1, frame < 20 ? 1.0f : 0.5f};
        // The particles live 0.3 seconds, 18 frames, so the burst begins and dies away within the
        // 30 frames.
        if (frame == 6)
            particles->Play();
    };
    // Unlike Capture this runs no frame, so two calls in a row show the same state of the world.
    auto captured = [&](const char* name) {
        const std::string path = (folder / name).string();
        std::string error;
        EXPECT_TRUE(backend->CaptureScreen(path, error)) << error;
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (int frame = 0; frame < 30; ++frame) {
        settle(frame);
        world->RunFrame(FRAME);
        // Captures after frames 2, 5 and so on up to 29. The frames between are drawn change upon
        // change, so something left behind in one of them can still show up in the comparison.
        if (frame % 3 != 2)
            continue;
        const std::string changes = captured("changes.png");
        // Forces a full drawing of the state just captured; it becomes the reference for the
        // picture put together from changes.
        backend->RedrawWholeNextFrame();
        const std::string whole = captured("whole.png");
        // Two files that could not be read would both be empty and compare equal.
        ASSERT_FALSE(whole.empty());
        EXPECT_TRUE(changes == whole) << "frame " << frame;
    }
    // Once the burst is over nothing moves: a frame like the one before it draws nothing.
    for (int frame = 0; frame < 600 && particles->IsEmitting(); ++frame)
        world->RunFrame(FRAME);
    // One more frame with nothing changed, so the last damage is that of a frame equal to the one
    // before it.
    world->RunFrame(FRAME);
    EXPECT_TRUE(backend->LastDamage().empty()) << "a frame like the one before it drew again";
}

TEST_F(WindowUiTest, DrawsTheImmediateModeLabelsFromTheTopLeft) {
    world->CreateObject("labels").AddComponent<LabelMaker>();
    const Picture picture = Capture();
    // GUI rectangles count from the top left with y down, so the label's own rectangle can be used
    // as picture pixels. Nothing bright may appear from row 100 down.
    EXPECT_GT(BrightPixels(picture, 10, 10, 300, 60), 200);
    EXPECT_EQ(BrightPixels(picture, 0, 100, 540, 860), 0);
}

class WindowWithoutFontsTest : public WindowUiTest {
protected:
    void SetUp() override {
        // A folder that is never created. It must be set before the base SetUp, which hands it to
        // the backend.
        fontFolder = (folder / "no-fonts").string();
        WindowUiTest::SetUp();
    }
};

// Text is optional: without its fonts the window still draws everything else, frame after
// frame, and says once per face (not once a frame) what is missing.
TEST_F(WindowWithoutFontsTest, DrawsTheRestOfTheFrameAndLogsEachMissingFaceOnce) {
    auto text = AddWidget<Text>("ScoreText", Vec2{300, 120});
    text->SetText("1234");
    text->fontSize = 80;
    text->color = Rgba{1, 1, 1, 1};
    AddSprite("marker", Vec3{0, -3, 0}, Rgba{0, 1, 0, 1});
    // A frame before the one that is checked, so the text is asked for more than once and repeated
    // messages would add up.
    Capture();
    const Picture picture = Capture();
    EXPECT_EQ(BrightPixels(picture, 120, 420, 300, 120), 0);
    const auto [x, y] = PixelOf(Vec2{0, -3});
    EXPECT_TRUE(Near(picture.At(x, y), {0, 255, 0}));
    const std::vector<LogLine>& lines = Log::Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const LogLine& line) {
                                // rfind from position 0 can match only at the start, so this asks
                                // whether the line begins with the text. SetUp cleared the log, so
                                // lines of earlier tests do not count.
                                return line.text.rfind("[text] cannot open the font", 0) == 0;
                            }),
              2);
}

class WindowSoundTest : public WindowBackendTest {
protected:
    void SetUp() override {
        // SDL's disk driver writes the mixed sound to this file instead of playing it. The names
        // have to be set before the base SetUp opens the backend.
        setenv("SDL_DISKAUDIOFILE", audioFile.c_str(), 1);
        // The driver's wait between writes in milliseconds; a short one lets sound reach the file
        // sooner than in real time.
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        audioDriver = "disk";
        WindowBackendTest::SetUp();
    }
    // The mixer writes the file on its own thread: waits until a sample that is not silence
    // shows up. The bound only ends a run that hangs.
    bool Sounded() const {
        // Opens the file anew at each look, because the mixer goes on adding to it. A file that is
        // not there yet reads as empty and counts as silence.
        auto any = [this] {
            std::ifstream raw(audioFile, std::ios::binary);
            return std::any_of(std::istreambuf_iterator<char>(raw),
                               std::istreambuf_iterator<char>(), [](char b) { return b != 0; });
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!any() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Looks once more after the loop, so the result comes from the file and not from whether
        // the time ran out.
        return any();
    }
    static std::vector<int16_t> Tone() {
        // 4410 samples at 22050 per second last 0.2 seconds. The peak of 12000 stays well inside
        // the 16-bit range, and apart from the first sample hardly any is zero, so the tone cannot
        // pass for silence.
        std::vector<int16_t> tone(4410);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<int16_t>(12000 * std::sin(static_cast<double>(i) * 0.3));
        return tone;
    }
    // The folder belongs to the base class, so it already exists when this path is built.
    std::filesystem::path audioFile = folder / "sound.raw";
};

TEST_F(WindowSoundTest, PlaysAClipThroughTheMixer) {
    // Comes first because it waits until the audio start is over; a clip played before that might
    // not be heard.
    ASSERT_TRUE(backend->SoundAvailable());
    backend->PlayClip(std::make_shared<AudioClip>("tone", Tone(), 22050), Vec3{}, 1);
    EXPECT_TRUE(Sounded());
}

TEST_F(WindowSoundTest, AClipHandedOverAheadIsMadeOffTheFrameOnceTheFirstFrameIsUpAndPlays) {
    // Atomic because the clip's function may run on another thread while the test reads both
    // values.
    std::atomic<int> renders{0};
    std::atomic<bool> renderedOnTheFrameThread{false};
    const auto frameThread = std::this_thread::get_id();
    auto clip = std::make_shared<AudioClip>("tone", 4410, 22050, [&] {
        // Written before the count goes up, so once the test sees a count of 1 this flag is
        // settled too.
        renderedOnTheFrameThread = std::this_thread::get_id() == frameThread;
        ++renders;
        return Tone();
    });
    backend->PrepareClips({clip});
    // Handing a clip over must not make it yet; the first frame comes before that work.
    EXPECT_EQ(renders, 0) << "made before the first frame";
    world->RunFrame(FRAME);
    // The bound only ends a run that hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (renders == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(renders, 1) << "not made ahead";
    backend->PlayClip(clip, Vec3{}, 1);
    EXPECT_TRUE(Sounded());
    // Still one: playing has to use the samples already made and not render them again on the
    // frame's thread.
    EXPECT_EQ(renders, 1);
    EXPECT_FALSE(renderedOnTheFrameThread);
}

} // namespace

#else

// Keeps the suite visible in a build without the window, reported as skipped with the reason.
TEST(WindowBackend, NeedsTheWindowBuild) {
    GTEST_SKIP() << "built without the SDL window (BP_WINDOW=OFF)";
}

#endif
