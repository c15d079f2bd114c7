#include "engine/memory/SmallPool.h"

#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define BP_POOL_PASSTHROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BP_POOL_PASSTHROUGH 1
#endif
#endif

#ifndef BP_POOL_PASSTHROUGH
namespace {
constexpr std::size_t CLASSES = SmallPool::LARGEST / SmallPool::GRANULE;

struct FreeBlock {
    FreeBlock* next;
};

// Each size class carves its own slabs: blocks of one class (the components of one kind, the
// frames of one routine) lie side by side, so a walk over them touches few lines and pages.
struct Pools {
    FreeBlock* free[CLASSES] = {};
    std::byte* bump[CLASSES] = {};
    std::size_t left[CLASSES] = {};
    std::vector<std::unique_ptr<std::byte[]>> slabs;

    // Out of line: a hand-out from a free list (SmallPool::Allocate) is a few instructions,
    // and with the rare new slab inlined into it every call saved registers for it.
    [[gnu::noinline]] void* Carve(std::size_t sizeClass) {
        const std::size_t bytes = (sizeClass + 1) * SmallPool::GRANULE;
        if (left[sizeClass] < bytes) {
            // Not zeroed: a page is touched only once a block on it is handed out. (A plain new
            // rather than make_unique_for_overwrite, which the web build's library lacks.)
            slabs.push_back(std::unique_ptr<std::byte[]>(new std::byte[SmallPool::SLAB]));
            bump[sizeClass] = slabs.back().get();
            left[sizeClass] = SmallPool::SLAB;
        }
        void* block = bump[sizeClass];
        bump[sizeClass] += bytes;
        left[sizeClass] -= bytes;
        return block;
    }
};

// Never destroyed: objects with static storage may still hand blocks back while the program
// ends, after the thread's own objects are gone.
thread_local Pools* threadPools = nullptr;

[[gnu::noinline]] Pools& MakeThreadPools() {
    threadPools = new Pools;
    return *threadPools;
}

Pools& ThreadPools() {
    if (!threadPools) [[unlikely]]
        return MakeThreadPools();
    return *threadPools;
}

constexpr std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / SmallPool::GRANULE;
}
} // namespace
#endif

void* SmallPool::Allocate(std::size_t size) {
#ifndef BP_POOL_PASSTHROUGH
    if (size <= LARGEST) [[likely]] {
        Pools& pools = ThreadPools();
        const std::size_t sizeClass = ClassOf(size);
        if (FreeBlock* block = pools.free[sizeClass]) {
            // Destroyed objects come back in batches at the end of a frame, so the list's
            // blocks have left the cache by the time they are handed out again: the next one is
            // fetched now, while this block is being filled, not when it is asked for.
            FreeBlock* next = block->next;
            pools.free[sizeClass] = next;
            __builtin_prefetch(next, 1);
            return block;
        }
        return pools.Carve(sizeClass);
    }
#endif
    return ::operator new(size);
}

void SmallPool::Free(void* block, [[maybe_unused]] std::size_t size) noexcept {
    if (!block)
        return;
#ifndef BP_POOL_PASSTHROUGH
    if (size <= LARGEST) [[likely]] {
        Pools& pools = ThreadPools();
        auto* freed = static_cast<FreeBlock*>(block);
        const std::size_t sizeClass = ClassOf(size);
        freed->next = pools.free[sizeClass];
        pools.free[sizeClass] = freed;
        return;
    }
#endif
    // Unsized: clang before 19 declares the sized form only with -fsized-deallocation.
    ::operator delete(block);
}
