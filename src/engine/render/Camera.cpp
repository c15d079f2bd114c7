/*
 * Picks the camera that the frame is seen through and converts between screen pixels and world
 * units. Main scans the current world's cameras and keeps its answer in a function-local static,
 * which MainBackground also reads through it. Both point conversions share PixelsPerUnit and use
 * only the object's position, so its rotation and scale have no effect.
 */
#include "engine/render/Camera.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"

const Handle<Camera>& Camera::Main() {
    World& world = World::Current();
    const auto& cameras = world.IndexOf<Camera>();
    // Found once per frame: the answer holds while the main camera it found stays enabled and
    // no camera is added. A fallback is looked for anew, as a main camera may be enabled.
    struct Memo {
        uint64_t world = 0;
        int64_t frame = -1;
        size_t cameras = 0;
        Handle<Camera> camera;
        Handle<Camera> fallback;
    };
    static Memo memo;
    // The world's serial is compared too, since another world could match in frame number and
    // camera count.
    if (memo.world == world.Serial() && memo.frame == world.FrameCount() && world.InFrame() &&
        memo.cameras == cameras.size())
        if (Camera* camera = memo.camera.Get();
            camera && camera->isMain && camera->IsActiveAndEnabled())
            return memo.camera;
    Camera* fallback = nullptr;
    for (Component* component : cameras) {
        if (!component->IsAlive() || !component->IsActiveAndEnabled())
            continue;
        auto* camera = static_cast<Camera*>(component);
        if (camera->isMain) {
            if (memo.camera.Get() != camera)
                memo.camera = Handle<Camera>(camera);
            memo.world = world.Serial();
            memo.frame = world.FrameCount();
            memo.cameras = cameras.size();
            return memo.camera;
        }
        // The scan goes on after this, because a main camera later in the index still wins.
        if (!fallback)
            fallback = camera;
    }
    if (memo.fallback.Get() != fallback)
        memo.fallback = Handle<Camera>(fallback);
    return memo.fallback;
}

Rgba Camera::MainBackground() {
    const Camera* camera = Main().Get();
    return camera ? camera->backgroundColor : DEFAULT_BACKGROUND;
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

// With orthographicSize 5 and a screen 1000 pixels high, this gives 1000 / 10 = 100. A size of
// zero or less yields 1, so it never becomes a divisor.
float Camera::PixelsPerUnit() const {
    return orthographicSize > 0 ? Screen::Height() / (2 * orthographicSize) : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const {
    const Vec3 eye = Object().Position();
    const float ppu = PixelsPerUnit();
    return Vec3{eye.x + (screenPoint.x - Screen::Width() * 0.5f) / ppu,
                eye.y + (screenPoint.y - Screen::Height() * 0.5f) / ppu, eye.z + screenPoint.z};
}

// Inverse of ScreenToWorldPoint; the resulting z is the point's offset from the camera's z.
Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
    const Vec3 eye = Object().Position();
    const float ppu = PixelsPerUnit();
    return Vec3{(worldPoint.x - eye.x) * ppu + Screen::Width() * 0.5f,
                (worldPoint.y - eye.y) * ppu + Screen::Height() * 0.5f, worldPoint.z - eye.z};
}
