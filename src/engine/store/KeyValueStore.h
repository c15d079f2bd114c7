#pragma once

#include "engine/store/KeyValuePersistence.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The persistent key-value store: 32-bit ints and strings under string keys. Reads answer from
// the session's values in memory and never touch the disk. A write changes the session's value
// at once and reaches the persistence (the SQLite file natively, localStorage in the browser)
// with the frame's commit (the runtime commits at the end of every frame, so all writes of a
// frame are one transaction, and a committed frame survives a killed process); a commit the
// persistence refuses (full disk, I/O error, read-only, locked)
// is logged once per key with the tag "[store]" and offered again later, while the session goes
// on with the new values. Nothing here throws for a failure of the storage.
class KeyValueStore {
public:
    using Value = KeyValuePersistence::Value;

    // An empty path or ":memory:" keeps the values in memory only. Otherwise the platform's
    // storage for that file is opened (KeyValuePersistence::OpenFile) and every entry is read
    // into memory. An int under a key of `keysKeptHighest` never goes down, in the session or
    // in the storage, whoever else writes there; only DeleteKey and Clear remove it.
    explicit KeyValueStore(std::string filePath, std::vector<std::string> keysKeptHighest = {});
    // Values kept in `persistence` (none: in memory only).
    explicit KeyValueStore(std::unique_ptr<KeyValuePersistence> persistence,
                           std::vector<std::string> keysKeptHighest = {});
    // Flushes: what the storage still refuses then is logged as lost.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A key holding the other value type reads as absent.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void Clear();

    // Moves whenever a value may have changed, and no two stores of a process share one (all
    // are drawn from one counter): a reader may keep what it read while the revision of
    // Current() stays the same.
    uint64_t Revision() const { return _revision; }
    // Every key with its value, sorted by key.
    std::vector<std::pair<std::string, Value>> Entries() const;

    // Hands every change since the last commit to the persistence as one batch, then syncs
    // when one was asked for. After a refused batch the next commits skip a growing number of
    // calls before offering it again, so a storage that keeps failing costs little.
    void Commit();
    // Asks the next successful commit to make everything committed survive a power loss too
    // (game over, a scene load, the app going to the background); when nothing was committed
    // since the last sync, there is nothing to sync.
    void RequestSync() { _syncRequested = true; }
    bool SyncRequested() const { return _syncRequested; }
    // Commits whatever is pending without waiting out a back-off, then syncs (quit).
    void Flush();
    // Whether changes wait for the persistence (not yet committed, or refused).
    bool HasPendingChanges() const { return _pendingClear || !_pending.empty(); }

    const std::string& FilePath() const { return _filePath; }
    // Whether the store has durable storage behind it; false for an in-memory store.
    bool IsPersistent() const { return _persistence != nullptr; }

    // The store set by the runtime, or a process-wide in-memory store while none is set.
    static KeyValueStore& Current();
    // The runtime keeps ownership; nullptr returns to the in-memory store.
    static void SetCurrent(KeyValueStore* store);

    // The longest run of commit calls skipped after refused batches.
    static constexpr int MAX_SKIPPED_COMMITS = 64;

private:
    using Merge = KeyValuePersistence::Merge;

    void Write(const std::string& key, Value value);
    void Touch() { _revision = ++_lastRevision; }
    bool KeptHighest(const std::string& key) const;
    // Reads the persistence, or tries again after it could not be read; returns success.
    bool ReadPersistence();
    void MergeRead(KeyValuePersistence::Loaded loaded);
    bool TryCommit();
    KeyValuePersistence::Batch PendingBatch() const;
    void ReportRefused(const std::string& reason);
    void Sync();

    std::string _filePath;
    std::vector<std::string> _keysKeptHighest;
    std::unique_ptr<KeyValuePersistence> _persistence;
    std::map<std::string, Value, std::less<>> _values;
    // Changes not yet in the persistence: by key (none: removed), after a clear when set.
    std::map<std::string, std::optional<Value>, std::less<>> _pending;
    bool _pendingClear = false;
    // Keys removed since the last commit: a later write to them replaces, never merges.
    std::set<std::string, std::less<>> _removedKeys;
    bool _read = false;
    bool _readFailureReported = false;
    // What a refused batch has already logged, so each key is reported once until it lands.
    std::set<std::string, std::less<>> _reportedKeys;
    bool _reportedClear = false;
    bool _refusing = false;
    bool _syncRequested = false;
    bool _syncFailureReported = false;
    // Whether the persistence may hold commits no sync has made durable yet: at first, what
    // an earlier session left (a killed one leaves its last commits unsynced), later each
    // commit since the last successful sync.
    bool _unsyncedCommits = true;
    int _skipCommits = 0;
    int _backOff = 0;
    static inline uint64_t _lastRevision = 0;
    uint64_t _revision = ++_lastRevision;
};
