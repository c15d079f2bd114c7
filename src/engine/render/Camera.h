#pragma once

#include "base/Rgba.h"
#include "base/Vec3.h"
#include "engine/Component.h"
#include "engine/Handle.h"

// An orthographic camera looking down -z at its object's position. orthographicSize is half
// the visible height in world units; the width follows the screen's aspect.
class Camera : public Component {
public:
    float orthographicSize = 5;
    static constexpr Rgba DEFAULT_BACKGROUND{0.08f, 0.09f, 0.13f, 1};

    Rgba backgroundColor = DEFAULT_BACKGROUND;
    bool isMain = true;

    // The first enabled camera marked main, else the first enabled camera. Borrowed: the
    // reference is good until the next call (copy the handle to keep it), so the frame's many
    // questions copy no handle.
    static const Handle<Camera>& Main();
    // What a backend clears the frame to: the main camera's background, else the default.
    static Rgba MainBackground();

    float Aspect() const;
    float HalfWidth() const { return orthographicSize * Aspect(); }
    // Screen pixels (origin bottom-left, y up) to world, z taken from the camera.
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
    // Pixels per world unit on the logical screen.
    float PixelsPerUnit() const;
};
