#pragma once

#include "engine/store/KeyValuePersistence.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The desktop's durable storage: one SQLite file (WAL journal, synchronous=NORMAL: a committed
// transaction survives a killed process, and survives a power loss once a checkpoint has run),
// one row per key with its type, parameters always bound, each batch one transaction. Making a
// fresh file and a connection's first commit into an empty journal sync nothing, since no
// earlier commit depends on them.
//
// Only a file SQLite itself finds damaged (not a database, corrupt, failing its integrity check,
// or a "kv" table of another layout) is moved aside, never deleted, and replaced by a fresh one;
// the aside files are then searched for higher values of the keys kept highest. A file that the
// environment keeps from being opened for writing (full disk, I/O error, permissions, a lock) is
// left where it is and read without writing: read-only, else from a private copy, else as an
// immutable file; every commit then tries writing again.
class SqliteKeyValueFile : public KeyValuePersistence {
public:
    explicit SqliteKeyValueFile(std::string filePath);
    ~SqliteKeyValueFile() override;
    SqliteKeyValueFile(const SqliteKeyValueFile&) = delete;
    SqliteKeyValueFile& operator=(const SqliteKeyValueFile&) = delete;

    // Creates the file (and its folder) when missing.
    std::string Read(const std::vector<std::string>& keysKeptHighest, Loaded& loaded) override;
    std::string Commit(const Batch& batch) override;
    // A checkpoint of the journal into the file, which syncs both.
    std::string Sync() override;
    const std::string& Name() const override { return _filePath; }

    // Whether a connection that can write is open now.
    bool Writable() const { return _db != nullptr; }

    // The name of the n-th file moved aside, beside the store file.
    static std::string AsidePath(const std::string& filePath, int n);

    // How long a commit waits for another connection's lock before it gives up until later;
    // short, since it stalls a frame. Reading at start waits longer.
    static constexpr int COMMIT_BUSY_MS = 5;
    static constexpr int OPEN_BUSY_MS = 100;
    // Journal pages after which a commit checkpoints on its own (SQLite's default).
    static constexpr int AUTO_CHECKPOINT_PAGES = 1000;
    // The page size of a file this store makes.
    static constexpr int PAGE_BYTES = 1024;

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    enum class Verdict { Opened, Damaged, Unavailable };
    struct Outcome {
        Verdict verdict = Verdict::Opened;
        std::string reason;
    };
    enum class Existing { Check, Trust };
    enum class Syncs { Off, Normal };
    // The statements a commit runs, each prepared when first needed and then kept.
    enum class Sql { Begin, Commit, Rollback, Upsert, UpsertHighest, Delete, DeleteAll };
    static constexpr int STATEMENT_COUNT = 7;

    // Opens the connection that writes; with Existing::Check a file already there is checked
    // (integrity, layout) first. Leaves no connection unless it returns Opened.
    Outcome OpenForWriting(Existing existing);
    // Integrity and layout of the file already there, through a read-only connection of its
    // own (for a file this process cannot open for writing), or through `db`, which has run no
    // statement yet.
    Outcome Check() const;
    static Outcome CheckThrough(sqlite3* db);
    // Journal, sync mode and table; `fresh` for a file made by this open.
    Outcome Configure(sqlite3* db, bool fresh);
    static Outcome OutcomeOf(sqlite3* db, int rc);
    // Reads the rows through `db`; rows of a shape this store never writes are skipped.
    Outcome ReadRows(sqlite3* db, Entries& entries) const;
    // Reads the file without writing to it or beside it; returns the reason on failure.
    std::string ReadWithoutWriting(Entries& entries) const;
    std::string ReadCopy(Entries& entries) const;
    std::string ReadUri(const std::string& query, Entries& entries) const;
    bool MoveDamagedFileAside(const std::string& reason);
    void Recover(const std::vector<std::string>& keysKeptHighest, Loaded& loaded) const;
    // The statement, or none when it cannot be prepared (the connection holds the reason).
    sqlite3_stmt* Prepared(Sql sql);
    // Runs the statement once; SQLITE_OK when it is done.
    int Run(Sql sql);
    // Runs a statement that Prepared or Bound gave once; with none, the connection's error.
    int Run(sqlite3_stmt* statement);
    // The statement for one change, with its parameters bound; none as Prepared gives none.
    sqlite3_stmt* Bound(const Change& change);
    // Whether the journal file is there and holds nothing.
    bool JournalEmpty() const;
    // The sync mode of the connection, with the automatic checkpoint only while it syncs;
    // returns whether the mode was set.
    bool SetSyncs(Syncs syncs);
    // Runs a bound statement once; SQLITE_OK when it is done.
    static int Step(sqlite3_stmt* statement);
    void CloseConnection();

    std::string _filePath;
    Database _db;
    Statement _statements[STATEMENT_COUNT];
    // Until the connection's first commit, the journal file may hold no frames yet.
    bool _journalMayBeEmpty = false;
};
