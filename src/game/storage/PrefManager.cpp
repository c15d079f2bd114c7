/*
 * Forwards typed reads and writes to the current key-value store, which is looked up on each call.
 * Longs travel as strings and booleans as ints, so their methods build on the string and int ones.
 * ParseLong turns the text back into a number and answers 0 for text it cannot accept.
 */
#include "game/storage/PrefManager.h"

#include "engine/store/KeyValueStore.h"

#include <cctype>
#include <limits>

void PrefManager::SetInt(const std::string& key, int val) {
    KeyValueStore::Current().SetInt(key, val);
}

int PrefManager::GetInt(const std::string& key, int defVal) {
    return KeyValueStore::Current().GetInt(key, defVal);
}

void PrefManager::SetString(const std::string& key, const std::string& val) {
    KeyValueStore::Current().SetString(key, val);
}

std::string PrefManager::GetString(const std::string& key, const std::string& def) {
    return KeyValueStore::Current().GetString(key, def);
}

void PrefManager::SetLong(const std::string& key, std::int64_t val) {
    SetString(key, std::to_string(val));
}

std::int64_t PrefManager::GetLong(const std::string& key, std::int64_t val) {
    // The default takes the same path as a stored value, into text and back, which keeps every
    // 64-bit value intact, the smallest included.
    return ParseLong(GetString(key, std::to_string(val)));
}

void PrefManager::SetBool(const std::string& key, bool val) {
    SetInt(key, val ? 1 : 0);
}

bool PrefManager::GetBool(const std::string& key, bool def) {
    return GetInt(key, def ? 1 : 0) == 1;
}

bool PrefManager::HasKey(const std::string& key) {
    return KeyValueStore::Current().HasKey(key);
}

void PrefManager::Save() {
    KeyValueStore::Current().RequestSync();
}

void PrefManager::Clear() {
    KeyValueStore::Current().Clear();
}

std::int64_t PrefManager::ParseLong(const std::string& text) {
    size_t i = 0;
    size_t end = text.size();
    // The cast is needed because isspace is undefined for a negative char other than EOF.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (i < end && isSpace(text[i]))
        ++i;
    while (end > i && isSpace(text[end - 1]))
        --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Reached by empty text, by white space alone and by a lone sign.
    if (i == end)
        return 0;
    // Accumulated as a negative number so that the smallest long parses without overflow.
    constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < end; ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            return 0;
        int digit = c - '0';
        // Tests the next step before taking it, as signed overflow is undefined. At value
        // -922337203685477580 the digit 8 still passes and gives exactly MIN, while 9 is refused.
        if (value < (MIN + digit) / 10)
            return 0;
        value = value * 10 - digit;
    }
    if (!negative) {
        // MIN has no positive counterpart, so 9223372036854775808 reads as 0 without a minus sign
        // and as MIN with one.
        if (value == MIN)
            return 0;
        return -value;
    }
    return value;
}
