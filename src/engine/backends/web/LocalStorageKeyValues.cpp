/*
 * Keeps the store's keys and values in the browser's localStorage through two page functions, one
 * loading the records under a prefix and one writing a single item. Read unpacks a buffer of
 * length-prefixed keys and values and restores each value's type from its tag; Commit encodes
 * values with the same tags and sends them one by one. Errors travel as text, and an empty string
 * means success.
 */
#include "engine/backends/web/LocalStorageKeyValues.h"

#include "engine/Log.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

// The page side, in LocalStorageKeyValues.js; each returns a malloc'd error text, or null on
// success.
extern "C" {
// Fills *length with the size of the returned records, or with -1 when the text is an error.
char* bp_storage_load(const char* prefix, int* length);
// mode: a LocalStorageKeyValues::Write.
char* bp_storage_write(const char* prefix, const char* key, int keyLength, const char* value,
                       int valueLength, int mode);
}

namespace {
// The page's texts come from malloc, so they must go back through free and not delete.
struct FreeMemory {
    void operator()(char* memory) const { std::free(memory); }
};
using JsText = std::unique_ptr<char, FreeMemory>;

// Takes ownership of the text and frees it after copying; null becomes the empty string that
// callers read as success.
std::string ErrorOf(char* raw) {
    const JsText text(raw);
    return text ? std::string(text.get()) : std::string();
}

// Least significant byte first, so 5, 1, 0, 0 reads as 261. Going byte by byte puts no alignment
// demand on the buffer.
uint32_t ReadLength(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// The prefix the store file's name stands for: "/data/blockpuzzle.db" keeps its keys under
// "blockpuzzle:".
std::string PrefixOfFile(const std::string& path) {
    std::string name =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // Only the last extension goes, and a leading dot stays: "a.b.db" gives "a.b:" and ".db" gives
    // ".db:".
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    // A path that is empty or ends in a slash leaves no name and falls back to "store:".
    return (name.empty() ? std::string("store") : name) + ":";
}
} // namespace

std::unique_ptr<KeyValuePersistence> KeyValuePersistence::OpenFile(const std::string& path) {
    return std::make_unique<LocalStorageKeyValues>(PrefixOfFile(path));
}

// The list of keys kept highest is not needed here, since that rule is applied by the write mode
// Commit picks.
std::string LocalStorageKeyValues::Read(const std::vector<std::string>&, Loaded& loaded) {
    loaded = {};
    int length = 0;
    const JsText records(bp_storage_load(_prefix.c_str(), &length));
    if (length < 0)
        return "localStorage: " + std::string(records ? records.get() : "unavailable");
    Entries& entries = loaded.stored;
    const auto* at = reinterpret_cast<const unsigned char*>(records.get());
    const auto* end = at + length;
    // Takes one length and its bytes, or returns false when the buffer is too short for either.
    // Comparing with the bytes left avoids forming a pointer past the end from a large length.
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
    // A key with no complete value after it ends the loop and is not stored.
    while (next(key) && next(value)) {
        if (value.rfind(INT_TAG, 0) == 0) {
            std::int32_t number = 0;
            const char* first = value.data() + tagLength;
            const char* last = value.data() + value.size();
            const auto result = std::from_chars(first, last, number);
            // The digits must fill the whole rest of the value and fit 32 bits: "i:42" loads as
            // 42, while "i:", "i:4x" and "i:3000000000" end at the warning below.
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
    return {};
}

std::string LocalStorageKeyValues::Commit(const Batch& batch) {
    // The removal goes first, so that the batch's own changes survive it; if it fails, none of
    // them is sent.
    if (batch.removeAll) {
        if (std::string error = Send(Write::RemoveAll, {}, {}); !error.empty())
            return error;
    }
    for (const Change& change : batch.changes) {
        // A change without a value removes its key. Keeping the highest applies to ints only, so a
        // string under that merge rule is simply set.
        Write write = Write::Remove;
        if (change.value)
            write = change.merge == Merge::KeepHighest &&
                            std::holds_alternative<std::int32_t>(*change.value)
                        ? Write::SetKeepingTheHigherInt
                        : Write::Set;
        const std::string error =
            Send(write, change.key, change.value ? Encode(*change.value) : std::string());
        if (!error.empty())
            return error;
    }
    return {};
}

std::string LocalStorageKeyValues::Send(Write write, const std::string& key,
                                        const std::string& encoded) const {
    // Key and value go with their lengths, so zero bytes inside them are not taken for the end.
    return ErrorOf(bp_storage_write(_prefix.c_str(), key.data(), static_cast<int>(key.size()),
                                    encoded.data(), static_cast<int>(encoded.size()),
                                    static_cast<int>(write)));
}

// The tag keeps the types apart: the int 42 becomes "i:42" and the string "42" becomes "s:42".
std::string LocalStorageKeyValues::Encode(const Value& value) {
    return std::holds_alternative<std::int32_t>(value)
               ? INT_TAG + std::to_string(std::get<std::int32_t>(value))
               : STRING_TAG + std::get<std::string>(value);
}
