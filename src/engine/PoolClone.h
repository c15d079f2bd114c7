#pragma once

#include "engine/memory/SmallPool.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class Component;
class GameObject;

// What the recipe of a pooled clone made, in the order it made it: the root of a clone taken
// from an ObjectPool carries it, so that the clone can be parked whole and its parts made
// again in place (World::CreateObject and GameObject::AddComponent replay it).
struct PoolClone {
    // One object (component null; owner is its parent) or one component (owner is its object),
    // and where it sat in its owner's list when it was made.
    struct Part {
        GameObject* object = nullptr;
        Component* component = nullptr;
        GameObject* owner = nullptr;
        uint32_t typeId = 0;
        uint32_t index = 0;
    };

    // Made and freed with the objects that carry them.
    static void* operator new(std::size_t size) { return SmallPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        SmallPool::Free(block, size);
    }

    // Pooled clones being built in any world: while none is, adding a component looks for
    // nothing to make again.
    static inline std::atomic<int> buildsUnderWay{0};

    // Where the world keeps the pool's parked clones.
    size_t stock = 0;
    std::vector<Part, SmallPoolAllocator<Part>> parts;
};
