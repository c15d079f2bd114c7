#include "game/layout/SpriteRenderReSizer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float FRAME = 1.0f / 60;

std::shared_ptr<Sprite> Picture(int width, int height) {
    return Sprite::Create(std::make_shared<Texture>(width, height), 100);
}

class SpriteRenderReSizerTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    World world;
    GameObject& object = world.CreateObject("Background");
    Handle<SpriteRenderer> renderer = object.AddComponent<SpriteRenderer>();
};

TEST_F(SpriteRenderReSizerTest, ScalesThePictureToCoverTheWorldSizeWhenCreated) {
    renderer->sprite = Picture(100, 50);
    object.AddComponent<SpriteRenderReSizer>(Vec2{2, 2});
    EXPECT_EQ(object.LocalScale(), (Vec3{2, 4, 1}));
}

TEST_F(SpriteRenderReSizerTest, PictureTwiceAsLargeHalvesTheScaleOnTheNextFrame) {
    renderer->sprite = Picture(100, 50);
    object.AddComponent<SpriteRenderReSizer>(Vec2{2, 2});
    renderer->sprite = Picture(200, 100);
    EXPECT_EQ(object.LocalScale(), (Vec3{2, 4, 1}));
    world.RunFrame(FRAME);
    world.RunFrame(FRAME);
    EXPECT_EQ(object.LocalScale(), (Vec3{1, 2, 1}));
}

TEST_F(SpriteRenderReSizerTest, WithoutAPictureLeavesTheScale) {
    object.SetLocalScale({3, 3, 1});
    object.AddComponent<SpriteRenderReSizer>(Vec2{2, 2});
    world.RunFrame(FRAME);
    EXPECT_EQ(object.LocalScale(), (Vec3{3, 3, 1}));
}

} // namespace
