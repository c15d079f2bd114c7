#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Where a KeyValueStore makes its values durable. The store keeps every value in memory, hands
// its changes over in batches and tries a batch again later when one fails; nothing here throws
// for a failure of the storage, each operation returns the reason instead (empty on success).
class KeyValuePersistence {
public:
    using Value = std::variant<std::int32_t, std::string>;
    using Entries = std::vector<std::pair<std::string, Value>>;

    // How a write meets the value already in the storage, which another program (a second
    // instance of the app) may have written since this one read it.
    enum class Merge { Replace, KeepHighest };

    struct Change {
        std::string key;
        // None removes the key.
        std::optional<Value> value;
        // KeepHighest: an int replaces a stored int only when it is higher.
        Merge merge = Merge::Replace;
    };
    struct Batch {
        // Every key is removed before the changes apply.
        bool removeAll = false;
        std::vector<Change> changes;
        bool Empty() const { return !removeAll && changes.empty(); }
    };
    struct Loaded {
        Entries stored;
        // Values of keys kept highest that storage set aside earlier (a damaged file) holds
        // higher than `stored` does; the store writes them back.
        Entries recovered;
    };

    virtual ~KeyValuePersistence() = default;

    // Reads every entry. Entries in a shape this code never writes are skipped (and logged).
    // Fails when nothing can be read now (the store keeps its values in memory and asks again
    // later); storage that can be read but not written loads and fails at Commit.
    virtual std::string Read(const std::vector<std::string>& keysKeptHighest, Loaded& loaded);
    // Applies the batch as one transaction: after a failure nothing of it is stored.
    virtual std::string Commit(const Batch& batch);
    // Makes every committed batch survive a power loss, not only a killed process.
    virtual std::string Sync() { return {}; }
    // What log lines call it: the file path, or the browser storage's key prefix.
    virtual const std::string& Name() const = 0;

    // The platform's durable storage for the store file at `path`: the SQLite file on the
    // desktop; in the browser, which has no files, localStorage under a key prefix made from the
    // file's name. None when nothing durable can be had on this platform (logged); the store then
    // keeps its values in memory only. Each platform's build links one definition.
    static std::unique_ptr<KeyValuePersistence> OpenFile(const std::string& path);

protected:
    // The single-entry operations that the default Read and Commit are made of, for storage
    // without transactions.
    virtual Entries Load() { return {}; }
    virtual std::string Put(const std::string&, const Value&) { return "not supported"; }
    virtual std::string Remove(const std::string&) { return "not supported"; }
    virtual std::string RemoveAll() { return "not supported"; }
};
