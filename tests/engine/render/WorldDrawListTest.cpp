/*
 * Exercises the step that turns a world into a sorted list of things to draw and then into screen
 * rectangles. The first two tests build a scene, run it through WorldDrawList::Build and compare
 * the names of the owning objects in draw order. The rest call WorldDrawList::Place on one sprite
 * or particle and check pixel values worked out by hand from the fixture's camera. The tests share
 * only the setup: each gets a new fixture, and so its own world and camera.
 */
#include "engine/render/WorldDrawList.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleBursts.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A main camera at the origin showing 10 world units of height on the 540 × 960 screen, so a
// world unit is 96 logical pixels and the origin sits at (270, 480).
class WorldDrawListTest : public ::testing::Test {
protected:
    // Follows from SetUp: 960 pixels of height over twice the orthographicSize of 5. Changing
    // either one shifts the expected pixel values below.
    static constexpr float PIXELS_PER_UNIT = 96;

    void SetUp() override {
        // The log and the screen size are reached through static calls rather than the fixture, so
        // each test sets them again instead of relying on what ran before.
        Log::Clear();
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        camera = world.CreateObject("Camera").AddComponent<Camera>();
        camera->orthographicSize = 5;
    }

    Handle<SpriteRenderer> MakeSprite(const std::string& name, const std::string& layer,
                                      int order) {
        auto renderer = world.CreateObject(name).AddComponent<SpriteRenderer>();
        // At 10 texture pixels per world unit, the 10 × 10 texture covers one unit by one.
        renderer->sprite = Sprite::Create(texture, 10);
        renderer->sortingLayerName = layer;
        renderer->sortingOrder = order;
        return renderer;
    }

    // An item carries either a sprite or a particle source, so the name comes from whichever is
    // set. An object that contributes several items is named once per item.
    std::vector<std::string> DrawnNames() {
        std::vector<WorldDrawList::Item> items;
        WorldDrawList::Build(world, items);
        std::vector<std::string> names;
        for (const auto& item : items)
            names.push_back(item.sprite ? item.sprite->Object().Name()
                                        : item.source->Object().Name());
        return names;
    }

    World world;
    Handle<Camera> camera;
    std::shared_ptr<Texture> texture = std::make_shared<Texture>(10, 10, "white");
};

TEST_F(WorldDrawListTest, OrdersByLayerThenOrderThenCreationAndLeavesOutWhatIsNotDrawn) {
    // The lowest order here, yet expected last: the layer is compared before the order.
    MakeSprite("FrontFirst", "Front", -5);
    MakeSprite("DefaultHigh", "Default", 5);
    MakeSprite("DefaultLow", "Default", 0);
    MakeSprite("Inactive", "Default", 0)->Object().SetActive(false);
    MakeSprite("Disabled", "Default", 0)->SetEnabled(false);
    MakeSprite("NoSprite", "Default", 0)->sprite = nullptr;
    // Made before DefaultLowLater but expected after it: at equal layer and order, sprites come
    // ahead of particles.
    auto burst = world.CreateObject("Burst").AddComponent<ParticleSystem>();
    burst->sortingLayerName = "Default";
    burst->sortingOrder = 0;
    MakeSprite("DefaultLowLater", "Default", 0);
    world.CreateObject("Spent").AddComponent<ParticleSystem>()->Clear();
    auto bursts = world.CreateObject("Bursts").AddComponent<ParticleBursts>();
    bursts->sortingLayerName = "Default";
    bursts->sortingOrder = 0;
    ParticleBurst::Settings none;
    none.count = 0;
    // Three bursts but two expected entries: the one with a count of zero has no shards to draw,
    // while a null texture does not keep a burst out.
    bursts->Emit({0, 0, 0}, {}, texture, 5);
    bursts->Emit({0, 0, 0}, none, texture, 5);
    bursts->Emit({1, 0, 0}, {}, nullptr, 5);

    EXPECT_EQ(DrawnNames(),
              (std::vector<std::string>{"DefaultLow", "DefaultLowLater", "Burst", "Bursts",
                                        "Bursts", "DefaultHigh", "FrontFirst"}));
}

TEST_F(WorldDrawListTest, DrawsNothingWithoutACamera) {
    MakeSprite("Piece", "Default", 0);
    // The camera handle must not be used after this; DrawnNames needs only the world.
    world.DestroyImmediate(camera->Object());
    EXPECT_TRUE(DrawnNames().empty());
}

TEST_F(WorldDrawListTest, PlacesAMirroredSpriteByItsPivotWithTheSourceCountedFromTheTopRow) {
    auto renderer = MakeSprite("Piece", "Default", 0);
    // Rows 2 to 5 counted from the bottom of the texture. Counted from the top the same strip
    // starts at 10 - 2 - 4 = 4, which sourceY must give.
    renderer->sprite->rectY = 2;
    renderer->sprite->rectHeight = 4;
    renderer->sprite->pivot = {0.25f, 0.5f};
    renderer->Object().SetPosition({1, 0, 0});
    // The sign becomes flipX and the size stays positive: 2 units make 192 pixels. The height is 4
    // texture pixels, so 0.4 units or 38.4 pixels.
    renderer->Object().SetLocalScale({-2, 1, 1});

    const auto place = WorldDrawList::Place(*renderer, *camera);
    ASSERT_TRUE(place);
    EXPECT_FLOAT_EQ(place->anchor.x, 270 + PIXELS_PER_UNIT);
    EXPECT_FLOAT_EQ(place->anchor.y, 480);
    EXPECT_FLOAT_EQ(place->width, 2 * PIXELS_PER_UNIT);
    EXPECT_FLOAT_EQ(place->height, 0.4f * PIXELS_PER_UNIT);
    EXPECT_TRUE(place->flipX);
    EXPECT_FALSE(place->flipY);
    // Mirrored, the pivot a quarter in from the left lands a quarter in from the right.
    EXPECT_FLOAT_EQ(place->left, place->anchor.x - 0.75f * place->width);
    EXPECT_FLOAT_EQ(place->bottom, 480 - 0.5f * place->height);
    EXPECT_FLOAT_EQ(place->sourceY, 10 - 2 - 4);
    EXPECT_FLOAT_EQ(place->sourceHeight, 4);
    EXPECT_EQ(place->border, 0);

    // A fully transparent sprite yields no placement at all, so callers must test the result
    // before reading it.
    renderer->color.a = 0;
    EXPECT_FALSE(WorldDrawList::Place(*renderer, *camera));
}

TEST_F(WorldDrawListTest, KeepsTheCornersOfAStretchedSlicedSpriteUnrotatedOnly) {
    auto renderer = MakeSprite("Panel", "Default", 0);
    // Two texture pixels are 0.2 units, so 19.2 on screen however far drawSize stretches the
    // panel; sourceBorder stays in texture pixels.
    renderer->sprite->border = 2;
    renderer->drawSize = {3, 2};

    auto place = WorldDrawList::Place(*renderer, *camera);
    ASSERT_TRUE(place);
    EXPECT_FLOAT_EQ(place->width, 3 * PIXELS_PER_UNIT);
    EXPECT_FLOAT_EQ(place->sourceBorder, 2);
    EXPECT_FLOAT_EQ(place->border, 0.2f * PIXELS_PER_UNIT);

    // Any corner size is given up once the sprite is turned: border drops to 0 while the rotation
    // is passed on in the same unit.
    renderer->Object().SetRotation(30);
    place = WorldDrawList::Place(*renderer, *camera);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->border, 0);
    EXPECT_FLOAT_EQ(place->rotation, 30);
}

TEST_F(WorldDrawListTest, ParticlesShrinkAndFadeWithAge) {
    ParticleSystem::Particle particle;
    particle.position = {-1, 1, 0};
    particle.size = 0.5f;
    particle.lifetime = 1;
    particle.color = {1, 0.5f, 0, 0.8f};
    // Size and alpha run linearly over age / lifetime. Halfway, alpha 0.8 becomes 0.4 and the side
    // has covered half the way to PARTICLE_END_SIZE; age 2 of a lifetime of 1 is held at the end
    // values instead of going negative.
    const struct {
        float age;
        float side;
        float alpha;
    } cases[] = {
        {0, 0.5f * PIXELS_PER_UNIT, 0.8f},
        {0.5f, 0.5f * PIXELS_PER_UNIT * (1 - (1 - WorldDrawList::PARTICLE_END_SIZE) * 0.5f), 0.4f},
        {2, 0.5f * PIXELS_PER_UNIT * WorldDrawList::PARTICLE_END_SIZE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        particle.age = c.age;
        const auto place = WorldDrawList::Place(particle, *camera);
        EXPECT_FLOAT_EQ(place.side, c.side);
        EXPECT_FLOAT_EQ(place.color.a, c.alpha);
        EXPECT_FLOAT_EQ(place.color.g, 0.5f);
        EXPECT_FLOAT_EQ(place.centre.x, 270 - PIXELS_PER_UNIT);
        EXPECT_FLOAT_EQ(place.centre.y, 480 + PIXELS_PER_UNIT);
    }
}

} // namespace
