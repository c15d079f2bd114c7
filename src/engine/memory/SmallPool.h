#pragma once

#include <cstddef>
#include <new>

// The memory of the engine's short-lived small things (scene objects, components, routine
// frames and tasks, life tokens): blocks of a few size classes, kept on free lists and handed
// out again, so making and destroying objects every frame costs no trip through the general
// allocator. A block is memory only: whoever takes it constructs a new object there, with a new
// life token, so nothing of the block's former occupant is visible through it.
//
// One pool per thread. Blocks return to the pool of the thread that frees them. Memory is
// never given back to the system; the pool holds at most what was in use at the peak. Under
// the address sanitizer every block comes from the general allocator, so freed memory stays
// poisoned and a use after free is still reported.
class SmallPool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;

    // Blocks larger than this come from the general allocator.
    static constexpr std::size_t LARGEST = 512;
    static constexpr std::size_t GRANULE = 16;
    static constexpr std::size_t SLAB = 64 * 1024;
};

// A standard allocator over the pool, for shared pointers and containers of small things.
template <class T> struct SmallPoolAllocator {
    using value_type = T;
    SmallPoolAllocator() = default;
    template <class U> SmallPoolAllocator(const SmallPoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) {
        return static_cast<T*>(SmallPool::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        SmallPool::Free(block, count * sizeof(T));
    }
    template <class U> bool operator==(const SmallPoolAllocator<U>&) const noexcept { return true; }
};
