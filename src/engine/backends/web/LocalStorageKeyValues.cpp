#include "engine/backends/web/LocalStorageKeyValues.h"

#include "engine/Log.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

// The page side, in LocalStorageKeyValues.js; each returns a malloc'd error text, or null on
// success.
extern "C" {
char* bp_storage_probe();
// Fills *length with the size of the returned records, or with -1 when the text is an error.
char* bp_storage_load(const char* prefix, int* length);
// remove: 0 sets the item, 1 removes it, 2 removes every item under the prefix.
char* bp_storage_write(const char* prefix, const char* key, int keyLength, const char* value,
                       int valueLength, int remove);
}

namespace {
struct FreeMemory {
    void operator()(char* memory) const { std::free(memory); }
};
using JsText = std::unique_ptr<char, FreeMemory>;

std::string ErrorOf(char* raw) {
    const JsText text(raw);
    return text ? std::string(text.get()) : std::string();
}

uint32_t ReadLength(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// The prefix the store file's name stands for: "/data/blockpuzzle.db" keeps its keys under
// "blockpuzzle:".
std::string PrefixOfFile(const std::string& path) {
    std::string name =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    return (name.empty() ? std::string("store") : name) + ":";
}
} // namespace

std::unique_ptr<KeyValuePersistence> KeyValuePersistence::OpenFile(const std::string& path) {
    return LocalStorageKeyValues::Open(PrefixOfFile(path));
}

std::unique_ptr<LocalStorageKeyValues> LocalStorageKeyValues::Open(const std::string& prefix) {
    const std::string error = ErrorOf(bp_storage_probe());
    if (!error.empty()) {
        Log::Error("[store] cannot use localStorage for '" + prefix + "': " + error +
                   "; keeping values in memory only");
        return nullptr;
    }
    return std::make_unique<LocalStorageKeyValues>(prefix);
}

KeyValuePersistence::Entries LocalStorageKeyValues::Load() {
    int length = 0;
    const JsText records(bp_storage_load(_prefix.c_str(), &length));
    Entries entries;
    if (length < 0) {
        Log::Error("[store] cannot read localStorage '" + _prefix +
                   "': " + std::string(records ? records.get() : "") + "; starting empty");
        return entries;
    }
    const auto* at = reinterpret_cast<const unsigned char*>(records.get());
    const auto* end = at + length;
    auto next = [&](std::string& out) {
        if (end - at < 4)
            return false;
        const uint32_t size = ReadLength(at);
        at += 4;
        if (static_cast<uint32_t>(end - at) < size)
            return false;
        out.assign(reinterpret_cast<const char*>(at), size);
        at += size;
        return true;
    };
    std::string key, value;
    const size_t tagLength = std::strlen(INT_TAG);
    while (next(key) && next(value)) {
        if (value.rfind(INT_TAG, 0) == 0) {
            std::int32_t number = 0;
            const char* first = value.data() + tagLength;
            const char* last = value.data() + value.size();
            const auto result = std::from_chars(first, last, number);
            if (result.ec == std::errc() && result.ptr == last && first != last) {
                entries.emplace_back(key, Value(number));
                continue;
            }
        } else if (value.rfind(STRING_TAG, 0) == 0) {
            entries.emplace_back(key, Value(value.substr(tagLength)));
            continue;
        }
        Log::Warning("[store] localStorage '" + _prefix + "': ignoring key '" + key +
                     "': not a value this store writes");
    }
    return entries;
}

std::string LocalStorageKeyValues::Put(const std::string& key, const Value& value) {
    const std::string encoded = std::holds_alternative<std::int32_t>(value)
                                    ? INT_TAG + std::to_string(std::get<std::int32_t>(value))
                                    : STRING_TAG + std::get<std::string>(value);
    return ErrorOf(bp_storage_write(_prefix.c_str(), key.data(), static_cast<int>(key.size()),
                                    encoded.data(), static_cast<int>(encoded.size()), 0));
}

std::string LocalStorageKeyValues::Remove(const std::string& key) {
    return ErrorOf(
        bp_storage_write(_prefix.c_str(), key.data(), static_cast<int>(key.size()), nullptr, 0, 1));
}

std::string LocalStorageKeyValues::RemoveAll() {
    return ErrorOf(bp_storage_write(_prefix.c_str(), nullptr, 0, nullptr, 0, 2));
}
