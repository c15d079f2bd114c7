#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Where a KeyValueStore makes its values durable. The store keeps every value in memory and
// calls this on every write; each call has finished its write when it returns.
class KeyValuePersistence {
public:
    using Value = std::variant<std::int32_t, std::string>;
    using Entries = std::vector<std::pair<std::string, Value>>;

    virtual ~KeyValuePersistence() = default;

    // Every stored entry, read once when the store takes this persistence. Entries in a shape
    // this code never writes are skipped (and logged).
    virtual Entries Load() = 0;
    // Each returns the reason of a failure, empty on success.
    virtual std::string Put(const std::string& key, const Value& value) = 0;
    virtual std::string Remove(const std::string& key) = 0;
    virtual std::string RemoveAll() = 0;
    // What log lines call it: the file path, or the browser storage's key prefix.
    virtual const std::string& Name() const = 0;

    // The platform's durable storage for the store file at `path`: the SQLite file on the
    // desktop; in the browser, which has no files, localStorage under a key prefix made from the
    // file's name. None when nothing durable can be had (logged); the store then keeps its values
    // in memory only. Each platform's build links one definition.
    static std::unique_ptr<KeyValuePersistence> OpenFile(const std::string& path);
};
