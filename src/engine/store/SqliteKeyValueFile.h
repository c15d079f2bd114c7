#pragma once

#include "engine/store/KeyValuePersistence.h"

#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// The desktop's durable storage: one SQLite file (WAL journal, full sync), one row per key with
// its type, parameters always bound. A file that cannot be opened because it is damaged is moved
// aside (never deleted) and a fresh one is made.
class SqliteKeyValueFile : public KeyValuePersistence {
public:
    // Creates the file (and its folder) when missing. None when no file can be had, logged with
    // "[store]": the caller then keeps its values in memory only.
    static std::unique_ptr<SqliteKeyValueFile> Open(const std::string& filePath);

    // Only Open makes one: a file object always comes opened.
    class OpenKey {
        friend class SqliteKeyValueFile;
        OpenKey() = default;
    };
    SqliteKeyValueFile(OpenKey, std::string filePath);
    ~SqliteKeyValueFile() override;
    SqliteKeyValueFile(const SqliteKeyValueFile&) = delete;
    SqliteKeyValueFile& operator=(const SqliteKeyValueFile&) = delete;

    // The rows read when the file was opened.
    Entries Load() override;
    std::string Put(const std::string& key, const Value& value) override;
    std::string Remove(const std::string& key) override;
    std::string RemoveAll() override;
    const std::string& Name() const override { return _filePath; }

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

    bool IsOpen() const { return _db != nullptr; }
    void OpenOrRecreate();
    // Opens, checks and loads the file; on failure leaves no connection and no rows.
    std::optional<OpenFailure> TryOpen();
    std::optional<OpenFailure> CheckExistingFile() const;
    std::optional<OpenFailure> TryLoadRows();
    Database OpenConnection(int flags, int& rc) const;
    static int Prepare(sqlite3* db, const char* sql, Statement& statement);
    static OpenFailure Failure(sqlite3* db, int rc);
    void CloseConnection();
    // Returns whether the file (with its journal sidecars) was moved aside.
    bool MoveDamagedFileAside(const std::string& reason);
    // Runs a prepared write statement once; returns the error text, empty on success.
    std::string Run(sqlite3_stmt* statement);

    std::string _filePath;
    Entries _loaded;
    Database _db;
    Statement _upsert;
    Statement _delete;
    Statement _deleteAll;
};
