/*
 * Turns the screen size into canvas units and lists the canvases to draw. The scale factor is
 * computed anew on each call from the current screen size, and Size and PixelRect derive from it,
 * so a resize needs no notification.
 */
#include "engine/widgets/Canvas.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/widgets/RectTransform.h"

#include <algorithm>
#include <cmath>

float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    if (scaleMode == ScaleMode::Expand)
        return std::min(w / referenceResolution.x, h / referenceResolution.y);
    // Blending in log space lets opposite ratios cancel: twice the reference width and half its
    // height give logs of 1 and -1, which at a match of 0.5 blend to 0, a scale of 1.
    const float logWidth = std::log2(w / referenceResolution.x);
    const float logHeight = std::log2(h / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::Size() const {
    const float scale = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / scale,
            static_cast<float>(Screen::Height()) / scale};
}

Rect Canvas::PixelRect() const {
    const Vec2 size = Size();
    return {0, 0, size.x, size.y};
}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* object = Object().Parent(); object; object = object->Parent())
        if (object->GetComponent<Canvas>())
            return false;
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    World* world = World::CurrentOrNull();
    if (!world)
        return roots;
    for (Canvas* canvas : world->ComponentsOfType<Canvas>())
        if (canvas->IsRootCanvas())
            roots.push_back(canvas);
    // Stable, so canvases with equal sortingOrder keep the order in which the world listed them.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>())
        Object().AddComponent<RectTransform>();
}
