#pragma once

#include "engine/Component.h"
#include "engine/coroutines/Routine.h"

// Sizes the UI image on its object, at the end of its first frame, to be as wide on screen as
// a width of the world, keeping the proportions of its sprite's texture.
class WorldWidthImage : public Component {
public:
    explicit WorldWidthImage(float worldWidth) : _worldWidth(worldWidth) {}

    // World units to units of the canvas on the root of this object's hierarchy. Without a
    // canvas there: an invalid operation.
    float WorldToCanvasWidth(float width) const;
    // Started when the component starts; sizes the image at the end of that frame, after
    // drawing: logs the canvas width, then the width in canvas units.
    Routine ResizeEnumerator();

protected:
    // When started: runs ResizeEnumerator.
    void Start() override;

private:
    float _worldWidth;
};
