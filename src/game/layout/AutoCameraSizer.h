#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/common/IInilizable.h"

#include <vector>

class Camera;

// One row of AutoCameraSizer's table: at a screen of this aspect (height / width), show this
// many world units across. It lives with the only class that reads it.
struct AspectAndWidth {
    float aspect = 0;
    float width = 0;
};

// Fits the camera's width to the screen's aspect, once: sizes the orthographic camera on its
// object when created so that the world width looked up for the screen's aspect exactly fills
// the screen width. Later screen changes are not followed.
class AutoCameraSizer : public Component, public IInilizable {
public:
    // The table must be in ascending order of aspect.
    explicit AutoCameraSizer(std::vector<AspectAndWidth> aspectAndWidths)
        : _aspectAndWidths(std::move(aspectAndWidths)) {}

    bool Initialized() const override { return _initialized; }
    // Once: orthographic size = (screen height / width) × width for the aspect × 0.5.
    void Init() override;
    // The table's width at the screen's aspect, interpolated between the two rows around it
    // and held at the first and last rows. An empty table is an invalid operation.
    float GetWidthForCurrentAspectRatio() const;
    // The same for any aspect (height / width).
    float GetWidthForAspectRatio(float ratio) const;

protected:
    // When created: Init.
    void Awake() override;

private:
    std::vector<AspectAndWidth> _aspectAndWidths;
    Handle<Camera> _camera;
    bool _initialized = false;
};
