/*
 * Attaches a shape to a tray slot and brings it to rest there, either at once or eased over
 * frames; the eased way ends by calling the immediate one, so both finish alike.
 */
#include "game/shapes/TileHolder.h"

#include "engine/GameObject.h"
#include "game/routines/SimpleRoutine.h"
#include "game/shapes/Shape.h"

void TileHolder::SetShape(Handle<::Shape> shape) {
    if (shape)
        shape->Object().SetParent(&Object(), true);
    _shape = std::move(shape);
}

void TileHolder::ReturnShape() {
    if (!_shape)
        return;
    _shape->SetCenterPoint(Object().Position().ToVec2());
    _shape->Object().SetLocalScale({_shapeScale, _shapeScale, _shapeScale});
    _shape->SetPieceScale(1);
}

void TileHolder::ReturnShapeWithAnim() {
    if (!_shape)
        return;
    // Captured as handles, since the slot or the shape may be destroyed while the routine runs;
    // each step checks both.
    const Handle<TileHolder> holder(this);
    const Handle<::Shape> shape = _shape;
    const Vec3 startScale = shape->Object().LocalScale();
    const float startPieceScale = shape->PieceScale();
    const Vec2 startCentre = shape->CenterPoint();
    const Vec3 targetScale{_shapeScale, _shapeScale, _shapeScale};
    StartRoutine(SimpleRoutine::MoveTowardsEnumerator(
        0, 1,
        [holder, shape, startScale, startPieceScale, startCentre, targetScale](float t) {
            if (!holder || !shape)
                return;
            shape->Object().SetLocalScale(Vec3::Lerp(startScale, targetScale, t));
            // The slot's position is read at each step, so the shape still lands on a slot that
            // moves meanwhile.
            shape->SetCenterPoint(Vec2::Lerp(startCentre, holder->Object().Position().ToVec2(), t));
            // Reaches 1 at t = 1; starting from 0.6, t = 0.5 gives 0.8.
            shape->SetPieceScale(startPieceScale + (1 - startPieceScale) * t);
        },
        [holder]() {
            if (holder)
                holder->ReturnShape();
        },
        RETURN_SPEED));
}
