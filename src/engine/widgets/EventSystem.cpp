#include "engine/widgets/EventSystem.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIDrawList.h"

#include <algorithm>

bool EventSystem::IsPointerOverGameObject() {
    return !RaycastAll(Input::MousePosition()).empty();
}

bool EventSystem::IsPointerOverGameObject(std::optional<int> pointerId) {
    (void)pointerId;
    return IsPointerOverGameObject();
}

std::vector<Handle<Graphic>> EventSystem::RaycastAll(Vec2 screenPoint) {
    std::vector<Handle<Graphic>> hits;
    for (Canvas* canvas : Canvas::RootCanvases())
        UIDrawList::AppendHits(*canvas, screenPoint, hits);
    // Topmost first: the reverse of drawing order.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Handle<Button> EventSystem::ButtonAt(Vec2 screenPoint) {
    const auto hits = RaycastAll(screenPoint);
    if (hits.empty())
        return {};
    return hits.front()->GetComponentInParent<Button>();
}

Handle<EventSystem> EventSystem::Current() {
    World* world = World::CurrentOrNull();
    if (!world)
        return {};
    return Handle<EventSystem>(world->FirstOfType<EventSystem>());
}

void EventSystem::Update() {
    if (Current().Get() != this)
        return;
    if (Input::GetMouseButtonDown(0))
        _pressed = ButtonAt(Input::MousePosition());
    if (Input::GetMouseButtonUp(0)) {
        Handle<Button> pressed = _pressed;
        _pressed.Reset();
        if (pressed && ButtonAt(Input::MousePosition()) == pressed)
            pressed->Click();
    }
}

void EventSystem::OnDisable() {
    _pressed.Reset();
}
