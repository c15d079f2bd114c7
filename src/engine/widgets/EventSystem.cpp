/*
 * Turns the pointer's position and button state into UI hits and button clicks. Hits are gathered
 * canvas by canvas in drawing order, reversed, and resolved to a button through the front
 * graphic's parents. The per-frame step keeps the button found at press and compares it with the
 * one found at release. Two static memos, one for hits and one for the acting system, are keyed by
 * world serial and frame count.
 */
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
    return !HitsUnderPointer().empty();
}

// The reference points into the static memo, so a later call can replace the contents; copy the
// list to keep it.
const std::vector<Handle<Graphic>>& EventSystem::HitsUnderPointer() {
    struct Memo {
        uint64_t world = 0;
        int64_t frame = -1;
        Vec2 point{0, 0};
        std::vector<Handle<Graphic>> hits;
    };
    static Memo memo;
    const Vec2 point = Input::MousePosition();
    const World* world = World::CurrentOrNull();
    // The point is part of the key, so a pointer moved within the frame is tested again.
    const bool reuse = world && world->InFrame() && memo.world == world->Serial() &&
                       memo.frame == world->FrameCount() && memo.point == point;
    if (!reuse) {
        memo.hits = RaycastAll(point);
        // World 0 marks an answer taken outside a frame, which keeps it from being reused inside
        // one; this relies on serials being nonzero.
        memo.world = world && world->InFrame() ? world->Serial() : 0;
        memo.frame = world ? world->FrameCount() : -1;
        memo.point = point;
    }
    return memo.hits;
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
    return ButtonOf(RaycastAll(screenPoint));
}

Handle<Button> EventSystem::ButtonOf(const std::vector<Handle<Graphic>>& hits) {
    if (hits.empty() || !hits.front())
        return {};
    return hits.front()->GetComponentInParent<Button>();
}

namespace {
// Found once per frame: the answer holds while the system it found stays enabled. A reference
// to the kept answer, so the frame's own test copies no handle.
const Handle<EventSystem>& CurrentSystem() {
    struct Memo {
        uint64_t world = 0;
        int64_t frame = -1;
        Handle<EventSystem> system;
    };
    static Memo memo;
    World* world = World::CurrentOrNull();
    if (!world) {
        memo = Memo{};
        return memo.system;
    }
    // Finding no system is not kept: the handle is then empty, so the next call searches again.
    if (memo.world == world->Serial() && memo.frame == world->FrameCount() && world->InFrame())
        if (EventSystem* system = memo.system.Get(); system && system->IsActiveAndEnabled())
            return memo.system;
    memo = Memo{world->InFrame() ? world->Serial() : 0, world->FrameCount(),
                Handle<EventSystem>(world->FirstOfType<EventSystem>())};
    return memo.system;
}
} // namespace

Handle<EventSystem> EventSystem::Current() {
    return CurrentSystem();
}

void EventSystem::Update() {
    if (CurrentSystem().Get() != this)
        return;
    if (Input::GetMouseButtonDown(0))
        _pressed = ButtonOf(HitsUnderPointer());
    if (Input::GetMouseButtonUp(0)) {
        // Copied and reset before the click, so listeners already see no pressed button.
        Handle<Button> pressed = _pressed;
        _pressed.Reset();
        // Testing `pressed` first keeps an empty press from matching an empty release.
        if (pressed && ButtonOf(HitsUnderPointer()) == pressed)
            pressed->Click();
    }
}

void EventSystem::OnDisable() {
    _pressed.Reset();
}
