#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class Shape;

// One tray slot: shows its shape at _shapeScale with its centre of gravity on the slot.
class TileHolder : public Component {
public:
    // Writing a shape parents it to the slot, keeping its world placement; writing none only
    // clears the reference.
    // A reference: the tray's walks after every move ask each slot without counting a copy.
    const Handle<::Shape>& GetShape() const { return _shape; }
    void SetShape(Handle<::Shape> shape);
    float ShapeScale() const { return _shapeScale; }

    // Snaps the shape into its resting state.
    void ReturnShape();
    // Starts a routine on this slot that eases the shape from its current state to the
    // resting state at speed 20 (about 0.05 s, one step per frame from this call on), then
    // snaps.
    void ReturnShapeWithAnim();

    static constexpr float RETURN_SPEED = 20.0f;

private:
    friend class ShapeTemplates;

    float _shapeScale = 0.5f;
    Handle<::Shape> _shape;
};
