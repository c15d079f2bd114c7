#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The persistent key-value store: 32-bit ints and strings under string keys. Every value is held
// in memory, so reads never touch the disk; every write reaches the file (SQLite, WAL journal,
// full sync) before the call returns. Environment failures never reach the caller: a file that
// cannot be opened or is damaged is moved aside and replaced by a fresh one, a write that fails
// keeps the old value; both are logged with the tag "[store]".
class KeyValueStore {
public:
    using Value = std::variant<std::int32_t, std::string>;

    // An empty path or ":memory:" keeps the values in memory only. Otherwise the file (and its
    // folder) is created when missing and every row is read into memory.
    explicit KeyValueStore(std::string filePath);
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
    // Whether writes reach a file; false for an in-memory store and after a file could not be
    // opened or recreated.
    bool IsPersistent() const { return _db != nullptr; }

    // The store set by the runtime, or a process-wide in-memory store while none is set.
    static KeyValueStore& Current();
    // The runtime keeps ownership; nullptr returns to the in-memory store.
    static void SetCurrent(KeyValueStore* store);

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    struct OpenFailure {
        std::string reason;
        // Another connection holds the file: it is in use, not damaged.
        bool locked = false;
    };

    void Open();
    // Opens, checks and loads the file; on failure leaves no connection and no values.
    std::optional<OpenFailure> TryOpen();
    std::optional<OpenFailure> CheckExistingFile() const;
    std::optional<OpenFailure> TryLoadRows();
    Database OpenConnection(int flags, int& rc) const;
    static int Prepare(sqlite3* db, const char* sql, Statement& statement);
    static OpenFailure Failure(sqlite3* db, int rc);
    void CloseConnection();
    // Returns whether the file (with its journal sidecars) was moved aside.
    bool MoveDamagedFileAside(const std::string& reason);
    void Write(const std::string& key, const Value& value);
    // Runs a prepared write statement once; returns the error text, empty on success.
    std::string Run(sqlite3_stmt* statement);

    std::string _filePath;
    std::map<std::string, Value, std::less<>> _values;
    Database _db;
    Statement _upsert;
    Statement _delete;
    Statement _deleteAll;
};
