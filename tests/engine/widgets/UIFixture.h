#pragma once

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

#include <gtest/gtest.h>

#include <string>

// A world with one canvas over the logical screen, and helpers to hang rectangles on it.
// The screen size and the input are put back after each test.
class EngineUIFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override {
        Log::Clear();
        Input::Reset();
        canvasObject = &world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override {
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        Input::Reset();
    }

    // A rectangle of `size` whose centre sits at `centre` (canvas units from the parent's centre).
    GameObject& MakeRect(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
        GameObject& object = world.CreateObject(name, &parent);
        auto rect = object.AddComponent<RectTransform>();
        rect->anchoredPosition = centre;
        rect->sizeDelta = size;
        return object;
    }
    Handle<Image> MakeImage(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
        return MakeRect(parent, name, centre, size).AddComponent<Image>();
    }

    World world;
    GameObject* canvasObject = nullptr;
    Handle<Canvas> canvas;
};
