#pragma once

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

// A world holding one object with a sprite renderer, for the components that size or fill it.
class SpriteObjectFixture : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    World world;
    GameObject& object = world.CreateObject("Sprite");
    Handle<SpriteRenderer> renderer = object.AddComponent<SpriteRenderer>();
};
