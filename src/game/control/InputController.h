#pragma once

#include "base/Vec2.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "game/common/Singleton.h"

class Camera;
class World;

// The scene's pointer service: turns the primary pointer into world-space down, drag and up
// events, ignores presses that start over UI, and clicks the top-most interactive tile under an
// accepted press. The single instance sits alone on its own root object (see AddToScene).
class InputController : public Singleton<InputController> {
public:
    // World point of an accepted press.
    static inline Event<Vec2> PointerDown;
    // World movement since the last report, every frame of a press, (0, 0) in its first frame.
    static inline Event<Vec2> PointerDrag;
    // World point of the release.
    static inline Event<Vec2> PointerUp;

    // Makes the service's own root object, named "InputController".
    static Handle<InputController> AddToScene(World& world);

    static Handle<Camera> GetCamera();
    // The pointer through the main camera at the depth of the camera's distance, x and y.
    Vec2 GetMouseWorldPoint() const;

    bool IgnoreUIs() const { return _ignoreUIs; }
    void SetIgnoreUIs(bool value) { _ignoreUIs = value; }
    bool MousePress() const { return _mousePress; }
    void SetMousePress(bool value) { _mousePress = value; }

protected:
    // Every frame: down (with the tile click), then drag, then up.
    void Update() override;

private:
    // Asks about the first touch; without one (a mouse-only device) about the mouse pointer.
    static bool PointerOverUI();
    static void ClickTopTile();

    Vec2 _lastMousePoint{0, 0};
    bool _ignoreUIs = false;
    bool _mousePress = false;
};
