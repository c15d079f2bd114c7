#pragma once

#include <cstdint>
#include <string>

// Typed front of the persistent key-value store. Longs are kept as decimal text and booleans
// as the ints 1 and 0, so every value stays readable with the plain int/string readers.
class PrefManager {
public:
    static void SetInt(const std::string& key, int val);
    static int GetInt(const std::string& key, int defVal);
    static void SetString(const std::string& key, const std::string& val);
    static std::string GetString(const std::string& key, const std::string& def);
    static void SetLong(const std::string& key, std::int64_t val);
    // Text that does not parse as a 64-bit decimal integer reads as 0, not as the default.
    static std::int64_t GetLong(const std::string& key, std::int64_t val);
    static void SetBool(const std::string& key, bool val);
    // True exactly when the stored int is 1.
    static bool GetBool(const std::string& key, bool def);
    static bool HasKey(const std::string& key);
    // Makes every value written so far survive a power loss, at the end of this frame (the
    // store commits each frame's writes anyway; this adds the sync).
    static void Save();
    static void Clear();

    // The parse rule of GetLong: surrounding white space and one leading sign allowed.
    static std::int64_t ParseLong(const std::string& text);
};
