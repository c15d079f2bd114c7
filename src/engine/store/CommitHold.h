#pragma once

#include <memory>

class KeyValueStore;

// Keeps a store's commits back while it lives, so that writes made over several frames that
// belong together reach the storage in one transaction: the commit at the end of the frame the
// last hold ends in. Reads see every write at once, as without a hold. A sync point
// (KeyValueStore::RequestSync) and Flush commit through a hold, and a change waits at most
// KeyValueStore::MAX_HELD_COMMITS commits. A hold that outlives its store does nothing.
class CommitHold {
public:
    explicit CommitHold(KeyValueStore& store);
    ~CommitHold() { Release(); }
    CommitHold(const CommitHold&) = delete;
    CommitHold& operator=(const CommitHold&) = delete;

    // Ends the hold before its destruction would; the store's next commit takes what it kept.
    void Release();

private:
    std::weak_ptr<int> _holds;
};
