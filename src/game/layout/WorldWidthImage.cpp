/*
 * Turns a width in world units into canvas units by comparing what the main camera shows with the
 * canvas width, then gives the image that width and a matching height. The conversion runs once,
 * after the first frame's end, so later camera or screen changes do not resize the image.
 */
#include "game/layout/WorldWidthImage.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"

#include <cmath>
#include <sstream>

float WorldWidthImage::WorldToCanvasWidth(float width) const {
    auto camera = Camera::Main();
    if (!camera)
        throw NullReferenceException("WorldWidthImage needs a main camera");
    const Vec3 low = camera->ScreenToWorldPoint({0, 0, 0});
    const Vec3 high = camera->ScreenToWorldPoint(
        {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()), 0});
    // Only the x distance between the two screen corners counts; the absolute value keeps it
    // positive when world x runs leftwards on screen.
    const float visibleWidth = std::fabs(high.x - low.x);
    const GameObject* root = &Object();
    // Climbs to the topmost object, so a canvas nested somewhere between is passed over.
    while (root->Parent())
        root = root->Parent();
    auto canvas = root->GetComponent<Canvas>();
    if (!canvas)
        throw InvalidOperationException("");
    const float canvasWidth = canvas->Size().x;
    std::ostringstream line;
    line << "Canvas Width:" << canvasWidth;
    Log::Info(line.str());
    // With a canvas 1080 wide and 9 world units visible, a world width of 3 gives 360.
    return canvasWidth * width / visibleWidth;
}

void WorldWidthImage::Start() {
    StartRoutine(ResizeEnumerator());
}

Routine WorldWidthImage::ResizeEnumerator() {
    co_await EndOfFrame{};
    const float w = WorldToCanvasWidth(_worldWidth);
    std::ostringstream line;
    line << w;
    Log::Info(line.str());
    auto image = GetComponent<Image>();
    auto rect = GetComponent<RectTransform>();
    if (!image || !image->sprite || !image->sprite->texture || !rect)
        throw NullReferenceException("WorldWidthImage needs an image with a picture on " +
                                     Object().Name());
    const auto& texture = *image->sprite->texture;
    // A width of 360 with a 200 by 100 texture gives a height of 180.
    rect->sizeDelta = {w, w * static_cast<float>(texture.Height()) /
                              static_cast<float>(texture.Width())};
}
