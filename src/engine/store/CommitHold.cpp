/*
 * Raises a counter shared with the store and lowers it at most once, because Release drops its
 * weak pointer.
 */
#include "engine/store/CommitHold.h"

#include "engine/store/KeyValueStore.h"

CommitHold::CommitHold(KeyValueStore& store) : _holds(store._holds) {
    ++*store._holds;
}

void CommitHold::Release() {
    if (const std::shared_ptr<int> holds = _holds.lock())
        --*holds;
    _holds.reset();
}
