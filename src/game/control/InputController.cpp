/*
 * Polls the primary pointer once per frame and turns it into PointerDown, PointerDrag and
 * PointerUp events in world space. Update carries a press from start to end through _mousePress,
 * and _lastMousePoint holds the previous frame's point so that each drag reports only the movement
 * since then. A press that is accepted also goes through ClickTopTile, which looks for a tile
 * collider under the pointer.
 */
#include "game/control/InputController.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/widgets/EventSystem.h"
#include "game/shapes/Tile.h"

#include <algorithm>
#include <cmath>
#include <vector>

Handle<InputController> InputController::AddToScene(World& world) {
    return world.CreateObject("InputController").AddComponent<InputController>();
}

Handle<Camera> InputController::GetCamera() {
    return Camera::Main();
}

Vec2 InputController::GetMouseWorldPoint() const {
    Handle<Camera> camera = GetCamera();
    const Vec2 screen = Input::MousePosition();
    // A camera at z = -10 gives a depth of 10, which puts the point on the z = 0 plane when the
    // camera looks along z.
    const float depth = std::fabs(camera->Object().Position().z);
    return camera->ScreenToWorldPoint({screen.x, screen.y, depth}).ToVec2();
}

void InputController::Update() {
    if (Input::GetMouseButtonDown(0)) {
        if (!_ignoreUIs && PointerOverUI())
            return;
        _mousePress = true;
        _lastMousePoint = GetMouseWorldPoint();
        PointerDown.Raise(_lastMousePoint);
        ClickTopTile();
    }
    if (_mousePress) {
        const Vec2 point = GetMouseWorldPoint();
        const Vec2 delta = point - _lastMousePoint;
        _lastMousePoint = point;
        PointerDrag.Raise(delta);
    }
    // A release after a press refused over UI raises nothing, because _mousePress was not set. The
    // flag falls after the event, so PointerUp handlers still read MousePress() as true.
    if (Input::GetMouseButtonUp(0) && _mousePress) {
        PointerUp.Raise(GetMouseWorldPoint());
        _mousePress = false;
    }
}

bool InputController::PointerOverUI() {
    return EventSystem::IsPointerOverGameObject(Input::FirstTouchId());
}

void InputController::ClickTopTile() {
    const Vec2 screen = Input::MousePosition();
    const Vec2 world = GetCamera()->ScreenToWorldPoint({screen.x, screen.y, 0}).ToVec2();
    std::vector<Handle<Tile>> tiles;
    for (const Handle<BoxCollider2D>& collider : Physics2D::OverlapPointAll(world))
        if (collider)
            if (Handle<Tile> tile = collider->Object().GetComponent<Tile>())
                tiles.push_back(tile);
    std::stable_sort(tiles.begin(), tiles.end(), [](const Handle<Tile>& a, const Handle<Tile>& b) {
        return a->Order() < b->Order();
    });
    // Walks from the highest order down and passes through tiles that refuse interaction: with
    // orders 1, 3 and 5, where 5 refuses, 3 is clicked. Among equal orders the collider found
    // later is tried first.
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        if ((*it)->Interaction()) {
            (*it)->OnClick();
            return;
        }
    }
}
