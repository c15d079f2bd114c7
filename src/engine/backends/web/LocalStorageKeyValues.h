#pragma once

#include "engine/store/KeyValuePersistence.h"

#include <string>
#include <vector>

// The browser's durable storage: one localStorage item per key, named by the prefix and the
// key, its value tagged with its type ("i:" and the decimal int, "s:" and the string). Each
// byte of a key or string is kept as one character, so any byte string comes back unchanged.
// localStorage writes are synchronous: a write has reached the storage when the call returns,
// so every batch is durable as it commits. Pages of the same site in other tabs share the
// items: an int under a key kept highest replaces the item's int only when it is higher, read
// and written in one step of the page's script.
class LocalStorageKeyValues : public KeyValuePersistence {
public:
    explicit LocalStorageKeyValues(std::string prefix) : _prefix(std::move(prefix)) {}

    // Fails while the page may not use localStorage (blocked by the browser's settings); the
    // store keeps its values in memory and asks again later.
    std::string Read(const std::vector<std::string>& keysKeptHighest, Loaded& loaded) override;
    // Item by item, in order, stopping at the first one refused (a full storage): the store
    // offers the whole batch again later, and every item of it is idempotent.
    std::string Commit(const Batch& batch) override;
    const std::string& Name() const override { return _prefix; }

    static constexpr const char* INT_TAG = "i:";
    static constexpr const char* STRING_TAG = "s:";

private:
    // What bp_storage_write does (LocalStorageKeyValues.js), by its mode number.
    enum class Write { Set = 0, SetKeepingTheHigherInt = 1, Remove = 2, RemoveAll = 3 };

    std::string Send(Write write, const std::string& key, const std::string& encoded) const;
    static std::string Encode(const Value& value);

    std::string _prefix;
};
