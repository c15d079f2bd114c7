/*
 * Checks that SpriteRenderReSizer scales its object so that the sprite fills a given world size,
 * both on creation and after the sprite is swapped. The shared fixture supplies the object and
 * renderer.
 */
#include "game/layout/SpriteRenderReSizer.h"

#include "SpriteObjectFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <memory>

namespace {

constexpr float FRAME = 1.0f / 60;

std::shared_ptr<Sprite> Picture(int width, int height) {
    return Sprite::Create(std::make_shared<Texture>(width, height), 100);
}

using SpriteRenderReSizerTest = SpriteObjectFixture;

TEST_F(SpriteRenderReSizerTest, ScalesThePictureToCoverTheWorldSizeWhenCreated) {
    renderer->sprite = Picture(100, 50);
    // At 100 pixels per unit the picture measures 1 × 0.5 units, so filling 2 × 2 takes scales of
    // 2 and 4.
    object.AddComponent<SpriteRenderReSizer>(Vec2{2, 2});
    EXPECT_EQ(object.LocalScale(), (Vec3{2, 4, 1}));
}

TEST_F(SpriteRenderReSizerTest, PictureTwiceAsLargeHalvesTheScaleOnTheNextFrame) {
    renderer->sprite = Picture(100, 50);
    object.AddComponent<SpriteRenderReSizer>(Vec2{2, 2});
    renderer->sprite = Picture(200, 100);
    // Swapping the sprite changes nothing by itself; the new scale arrives with a frame and must
    // hold through a second one.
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
