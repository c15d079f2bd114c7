#pragma once

#include "engine/store/KeyValuePersistence.h"

#include <memory>
#include <string>

// The browser's durable storage: one localStorage item per key, named by the prefix and the
// key, its value tagged with its type ("i:" and the decimal int, "s:" and the string). Each
// byte of a key or string is kept as one character, so any byte string comes back unchanged.
// localStorage writes are synchronous: a write has reached the storage when the call returns.
class LocalStorageKeyValues : public KeyValuePersistence {
public:
    // None when the page may not use localStorage (logged with "[store]").
    static std::unique_ptr<LocalStorageKeyValues> Open(const std::string& prefix);

    explicit LocalStorageKeyValues(std::string prefix) : _prefix(std::move(prefix)) {}

    Entries Load() override;
    std::string Put(const std::string& key, const Value& value) override;
    std::string Remove(const std::string& key) override;
    std::string RemoveAll() override;
    const std::string& Name() const override { return _prefix; }

    static constexpr const char* INT_TAG = "i:";
    static constexpr const char* STRING_TAG = "s:";

private:
    std::string _prefix;
};
