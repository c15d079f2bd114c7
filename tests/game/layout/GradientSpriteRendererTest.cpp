/*
 * Checks that a gradient is drawn into a texture of 1 by 10 pixels and handed to the object's
 * renderer as a sprite. This happens on creation and again on each SetGradient.
 */
#include "game/layout/GradientSpriteRenderer.h"

#include "SpriteObjectFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

// Equal keys at both ends make each sample the same colour, so the pixel checks do not depend on
// where along the gradient a pixel is sampled.
Gradient Flat(Rgba color) {
    return Gradient({{color, 0}, {color, 1}}, {{color.a, 0}, {color.a, 1}});
}

using GradientSpriteRendererTest = SpriteObjectFixture;

TEST_F(GradientSpriteRendererTest, GivesTheRendererAWholeTextureSpriteWhenCreated) {
    object.AddComponent<GradientSpriteRenderer>(Flat(Rgba{0, 0, 1, 1}), Vec2{0.5f, 0});

    const auto sprite = renderer->sprite;
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rectX, 0);
    EXPECT_EQ(sprite->rectY, 0);
    EXPECT_EQ(sprite->rectWidth, 1);
    EXPECT_EQ(sprite->rectHeight, 10);
    EXPECT_EQ(sprite->pixelsPerUnit, 100);
    EXPECT_EQ(sprite->pivot, Vec2(0.5f, 0));
    EXPECT_EQ(sprite->texture->GetPixel(0, 5), Rgba(0, 0, 1, 1));
}

TEST_F(GradientSpriteRendererTest, MakesANewSpriteOfTheGradientWrittenLater) {
    auto gradient = object.AddComponent<GradientSpriteRenderer>(Flat(Rgba{0, 0, 1, 1}));
    const auto first = renderer->sprite;

    gradient->SetGradient(Flat(Rgba{1, 0, 0, 1}));

    ASSERT_NE(renderer->sprite, first);
    EXPECT_EQ(renderer->sprite->texture->GetPixel(0, 0), Rgba(1, 0, 0, 1));
    EXPECT_EQ(gradient->GetGradient().Evaluate(0.5f), Rgba(1, 0, 0, 1));
    // The handle kept from before still shows blue, so a new gradient builds a new sprite and
    // texture and does not repaint one that others may hold.
    EXPECT_EQ(first->texture->GetPixel(0, 0), Rgba(0, 0, 1, 1));
}

} // namespace
