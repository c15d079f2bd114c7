/*
 * Moves its object a fraction of the way to the target at each fixed step, working on the position
 * without the offset and adding the offset back when writing.
 */
#include "game/layout/CameraFollower.h"

#include "base/MathUtils.h"
#include "engine/Exceptions.h"
#include "engine/Time.h"

CameraFollower::CameraFollower(Handle<GameObject> target, Vec2 offset, float lerbSpeed,
                               Direction direction)
    : _offset(offset), _target(std::move(target)), _lerbSpeed(lerbSpeed), _direction(direction) {}

void CameraFollower::FixedUpdate() {
    if (!_active)
        return;
    if (!_target)
        throw NullReferenceException("CameraFollower has no target to follow");
    const Vec3 target = _target->Position();
    // Each call passes the current value of the other axis as its goal, so that axis stays put.
    if (_direction == Direction::Y || _direction == Direction::Both)
        Approach({Position().x, target.y});
    if (_direction == Direction::X || _direction == Direction::Both)
        Approach({target.x, Position().y});
}

Vec2 CameraFollower::Position() const {
    return Object().Position().ToVec2() - _offset;
}

void CameraFollower::SetPosition(Vec2 value) {
    const Vec2 camera = value + _offset;
    Object().SetPosition({camera.x, camera.y, Object().Position().z});
}

void CameraFollower::Approach(Vec2 goal) {
    const Vec2 p = Position();
    // At speed 5 and a step of 0.02 s this covers a tenth of the remaining gap; the clamp keeps
    // large products from overshooting.
    SetPosition(p + (goal - p) * MathUtils::Clamp01(_lerbSpeed * Time::FixedDeltaTime()));
}
