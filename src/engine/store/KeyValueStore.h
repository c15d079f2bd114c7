#pragma once

#include "engine/store/KeyValuePersistence.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The persistent key-value store: 32-bit ints and strings under string keys. Every value is held
// in memory, so reads never touch the disk; every write reaches the persistence (the SQLite file
// natively, localStorage in the browser) before the call returns. Environment failures never
// reach the caller: storage that cannot be opened or is damaged is moved aside and replaced by a
// fresh one, a write that fails keeps the old value; both are logged with the tag "[store]".
class KeyValueStore {
public:
    using Value = KeyValuePersistence::Value;

    // An empty path or ":memory:" keeps the values in memory only. Otherwise the platform's
    // storage for that file is opened (KeyValuePersistence::OpenFile) and every entry is read
    // into memory.
    explicit KeyValueStore(std::string filePath);
    // Values kept in `persistence` (none: in memory only).
    explicit KeyValueStore(std::unique_ptr<KeyValuePersistence> persistence);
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

    // Every key with its value, sorted by key.
    std::vector<std::pair<std::string, Value>> Entries() const;

    const std::string& FilePath() const { return _filePath; }
    // Whether writes reach durable storage; false for an in-memory store and after the storage
    // could not be opened or recreated.
    bool IsPersistent() const { return _persistence != nullptr; }

    // The store set by the runtime, or a process-wide in-memory store while none is set.
    static KeyValueStore& Current();
    // The runtime keeps ownership; nullptr returns to the in-memory store.
    static void SetCurrent(KeyValueStore* store);

private:
    void LoadEntries();
    void Write(const std::string& key, const Value& value);

    std::string _filePath;
    std::map<std::string, Value, std::less<>> _values;
    std::unique_ptr<KeyValuePersistence> _persistence;
};
