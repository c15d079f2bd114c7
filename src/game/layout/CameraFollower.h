#pragma once

#include "base/Vec2.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

// Eases its own object (the camera) toward a target along the chosen axes at every fixed
// step; the camera sits at the followed point plus the offset.
class CameraFollower : public Component {
public:
    enum class Direction { X = 0, Y = 1, Both = 2 };

    CameraFollower() = default;
    explicit CameraFollower(Handle<GameObject> target, Vec2 offset = {0, 0}, float lerbSpeed = 5,
                            Direction direction = Direction::Both);

    Handle<GameObject> Target() const { return _target; }
    void SetTarget(Handle<GameObject> value) { _target = std::move(value); }
    bool Active() const { return _active; }
    void SetActive(bool value) { _active = value; }

protected:
    // Every fixed step while Active: y first, then x from the result. Without a target it
    // fails and nothing moves.
    void FixedUpdate() override;

private:
    // The followed point: the camera position less the offset; writing places the camera at
    // the point plus the offset, keeping its z.
    Vec2 Position() const;
    void SetPosition(Vec2 value);
    void Approach(Vec2 goal);

    Vec2 _offset{0, 0};
    Handle<GameObject> _target;
    float _lerbSpeed = 5;
    Direction _direction = Direction::Both;
    bool _active = true;
};
