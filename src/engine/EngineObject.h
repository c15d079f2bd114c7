#pragma once

#include "engine/memory/SmallPool.h"

#include <cstddef>
#include <memory>

// Shared by an object and every handle to it: handles test it before they hand out the
// pointer, so a destroyed object reads as none everywhere while its memory is still held.
struct LifeToken {
    bool alive = true;
};

// Base of scene objects and components: anything a handle may point at.
class EngineObject {
public:
    EngineObject() = default;
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() { _token->alive = false; }

    // Objects and components come and go every frame: their memory comes from the pool.
    static void* operator new(std::size_t size) { return SmallPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        SmallPool::Free(block, size);
    }

    bool IsAlive() const { return _alive; }
    const std::shared_ptr<LifeToken>& Token() const { return _token; }

protected:
    void MarkDestroyed() {
        _alive = false;
        _token->alive = false;
    }

private:
    std::shared_ptr<LifeToken> _token =
        std::allocate_shared<LifeToken>(SmallPoolAllocator<LifeToken>{});
    // A copy of the token's flag beside the object's other fields: the frame's walks test every
    // entry, and the token sits elsewhere in memory.
    bool _alive = true;
};
