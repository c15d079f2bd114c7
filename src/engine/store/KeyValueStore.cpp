#include "engine/store/KeyValueStore.h"

#include "engine/Log.h"

namespace {
KeyValueStore*& CurrentStore() {
    static KeyValueStore* store = nullptr;
    return store;
}

bool IsInMemoryPath(const std::string& path) {
    return path.empty() || path == ":memory:";
}
} // namespace

KeyValueStore::KeyValueStore(std::string filePath) : _filePath(std::move(filePath)) {
    if (!IsInMemoryPath(_filePath))
        _persistence = KeyValuePersistence::OpenFile(_filePath);
    LoadEntries();
}

KeyValueStore::KeyValueStore(std::unique_ptr<KeyValuePersistence> persistence)
    : _persistence(std::move(persistence)) {
    if (_persistence)
        _filePath = _persistence->Name();
    LoadEntries();
}

KeyValueStore::~KeyValueStore() {
    if (CurrentStore() == this)
        CurrentStore() = nullptr;
}

void KeyValueStore::LoadEntries() {
    if (!_persistence)
        return;
    for (auto& [key, value] : _persistence->Load())
        _values.insert_or_assign(std::move(key), std::move(value));
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    Write(key, Value(value));
}

std::string KeyValueStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    const auto* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Write(key, Value(value));
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    // The storage may hold an entry for a key that reads as absent (edited by hand): delete it
    // too.
    if (_persistence) {
        const std::string error = _persistence->Remove(key);
        if (!error.empty()) {
            Log::Error("[store] cannot delete key '" + key + "': " + error);
            return;
        }
    }
    _values.erase(key);
}

void KeyValueStore::Clear() {
    if (_persistence) {
        const std::string error = _persistence->RemoveAll();
        if (!error.empty()) {
            Log::Error("[store] cannot clear '" + _persistence->Name() + "': " + error);
            return;
        }
    }
    _values.clear();
}

std::vector<std::pair<std::string, KeyValueStore::Value>> KeyValueStore::Entries() const {
    return {_values.begin(), _values.end()};
}

KeyValueStore& KeyValueStore::Current() {
    if (CurrentStore() != nullptr)
        return *CurrentStore();
    static KeyValueStore fallback("");
    return fallback;
}

void KeyValueStore::SetCurrent(KeyValueStore* store) {
    CurrentStore() = store;
}

void KeyValueStore::Write(const std::string& key, const Value& value) {
    auto it = _values.find(key);
    // Memory always mirrors the storage, so an unchanged value needs no write (the best score
    // is written on every beat).
    if (it != _values.end() && it->second == value)
        return;
    if (_persistence) {
        const std::string error = _persistence->Put(key, value);
        if (!error.empty()) {
            Log::Error("[store] cannot write key '" + key + "': " + error);
            return;
        }
    }
    _values.insert_or_assign(key, value);
}
