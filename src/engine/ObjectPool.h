#pragma once

#include "base/Vec3.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/World.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Clones of one template that are used again once destroyed instead of being freed. A clone
// taken from the pool is a new object to everyone: handles to its former life read as none,
// its parts are made again in place by the template's recipe (each component constructed
// afresh, so it holds what a fresh clone holds), its hooks run as for a fresh clone (creation,
// enable, start, and its per-frame steps in creation order after everything made before it),
// and destruction requests of its former life lapse.
//
// Destroying a clone (at once, at the end of the frame, after a delay, or with its parent or
// the scene) parks it in the world's stock of the pool's name, where it survives scene loads;
// a parked clone is used again once the world has next freed its destroyed objects (that is
// when its old entries leave the world's lists), and until then the pool clones afresh. Parts
// added to a clone after its recipe ran (by its hooks or by anyone) are freed when it is
// parked; a clone that has lost a part of its recipe is freed whole. A clone taken from a pool
// inside another clone's recipe is a plain part of that clone. Pools of the same name in one
// world share their parked clones, so a name stands for one kind of clone: a recipe that makes
// other parts than the parked clone's (another type, another parent, another order) makes them
// fresh from that point on, and the parked parts it did not make again are freed.
template <class T = GameObject> class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(std::string name, Template<T> made)
        : _name(std::move(name)), _made(std::move(made)) {}

    explicit operator bool() const { return static_cast<bool>(_made); }

    // As Template::Instantiate: placed at `position` in world space under `parent`.
    Handle<T> Take(Vec3 position, GameObject* parent = nullptr) const {
        return _made.Build(parent, &position, Stock());
    }
    Handle<T> Take(GameObject* parent = nullptr) const {
        return _made.Build(parent, nullptr, Stock());
    }
    // Parked clones of this pool's name in the current world, ready or not.
    size_t Parked() const { return World::Current().ParkedIn(Stock()); }

private:
    size_t Stock() const {
        World& world = World::Current();
        if (_world != world.Serial()) {
            _stock = world.StockNamed(_name);
            _world = world.Serial();
        }
        return _stock;
    }

    std::string _name;
    Template<T> _made;
    mutable uint64_t _world = 0;
    mutable size_t _stock = 0;
};
