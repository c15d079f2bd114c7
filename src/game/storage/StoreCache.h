#pragma once

#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <optional>

// One stored setting as last read, read again only once the current store has changed: a
// setting asked for every frame (the motion scale, the best score) then costs a lookup per
// change rather than per frame.
template <class T> class StoreCache {
public:
    // `read` reads the value from the store; it runs when nothing was read yet, or when the
    // current store (or any value in it) changed since.
    template <class Read> T Get(Read&& read) {
        const uint64_t revision = KeyValueStore::Current().Revision();
        if (!_value || revision != _revision) {
            _value = read();
            _revision = revision;
        }
        return *_value;
    }

private:
    std::optional<T> _value;
    uint64_t _revision = 0;
};
