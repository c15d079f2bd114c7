/*
 * Checks that WorldWidthImage sizes an image so that it spans a given world width, with the height
 * following from the sprite's proportions. The result depends on the main camera and on a canvas
 * at the root of the image's parents, so the fixture makes the camera and each test decides about
 * the canvas.
 */
#include "game/layout/WorldWidthImage.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float FRAME = 1.0f / 60;

// On the 540 × 960 screen a camera of size 5 shows 5.625 world units across.
class WorldWidthImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>();
    }

    Handle<RectTransform> MakeImage(GameObject* parent, float worldWidth) {
        GameObject& object = world.CreateObject("Image", parent);
        auto rect = object.AddComponent<RectTransform>();
        // A recognisable starting size, to tell a resized rectangle from an untouched one.
        rect->sizeDelta = {10, 10};
        object.AddComponent<Image>(Sprite::Create(std::make_shared<Texture>(64, 32), 100));
        object.AddComponent<WorldWidthImage>(worldWidth);
        return rect;
    }

    World world;
};

TEST_F(WorldWidthImageTest, TakesTheWorldWidthInCanvasUnitsAndThePicturesProportions) {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto rect = MakeImage(&canvas, 2.8125f);
    world.RunFrame(FRAME);
    // 2.8125 is half of the 5.625 units in view, hence half of the 540 canvas units. The 64 × 32
    // picture then gives half that width as its height.
    EXPECT_NEAR(rect->sizeDelta.x, 270, 1e-3f);
    EXPECT_NEAR(rect->sizeDelta.y, 135, 1e-3f);
    EXPECT_TRUE(Log::Contains("Canvas Width:540"));
    EXPECT_TRUE(Log::Contains("270"));
}

TEST_F(WorldWidthImageTest, WithoutACanvasOnTheRootFailsAndKeepsItsSize) {
    auto rect = MakeImage(nullptr, 2.8125f);
    world.RunFrame(FRAME);
    EXPECT_EQ(rect->sizeDelta, (Vec2{10, 10}));
    // Asserted first because calling back() on an empty list is undefined.
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
}

} // namespace
