#include "engine/store/SqliteKeyValueFile.h"

#include "engine/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Values of the type column.
constexpr std::int64_t INT_TYPE = 0;
// These numbers are stored in the files, so changing one would make existing rows read as the
// wrong type.
constexpr std::int64_t STRING_TYPE = 1;

constexpr const char* CREATE_TABLE_SQL = "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT "
                                         "NULL, type INTEGER NOT NULL, ival INTEGER, sval TEXT)";
constexpr const char* COUNT_TABLES_SQL =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'";
constexpr const char* SELECT_ALL_SQL = "SELECT key, type, ival, sval FROM kv";
// The conflict target needs the primary key, so preparing this also checks the table has it.
constexpr const char* UPSERT_SQL =
    "INSERT INTO kv(key, type, ival, sval) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO UPDATE "
    "SET type = excluded.type, ival = excluded.ival, sval = excluded.sval";
// Decided inside the transaction, so a higher value another program wrote meanwhile stays.
constexpr const char* UPSERT_HIGHEST_SQL =
    "INSERT INTO kv(key, type, ival, sval) VALUES(?1, 0, ?3, NULL) ON CONFLICT(key) DO UPDATE "
    "SET ival = CASE WHEN kv.type = 0 AND typeof(kv.ival) = 'integer' AND kv.ival > excluded.ival "
    "AND kv.ival <= 2147483647 THEN kv.ival ELSE excluded.ival END, type = 0, sval = NULL";
constexpr const char* DELETE_SQL = "DELETE FROM kv WHERE key = ?1";
constexpr const char* DELETE_ALL_SQL = "DELETE FROM kv";
// By SqliteKeyValueFile::Sql.
constexpr const char* STATEMENT_SQL[] = {"BEGIN IMMEDIATE",  "COMMIT",   "ROLLBACK",    UPSERT_SQL,
                                         UPSERT_HIGHEST_SQL, DELETE_SQL, DELETE_ALL_SQL};
// A plain walk over the rows, so a damaged file still yields the rows before the damage.
constexpr const char* SCAN_INTS_SQL =
    "SELECT key, ival FROM kv NOT INDEXED WHERE type = 0 AND typeof(ival) = 'integer'";

// Shared by AsidePath, which makes the names, and Recover, which looks for them.
constexpr const char* ASIDE_INFIX = ".damaged-";
// The order matters to ReadCopy, which takes entry 0 as the write-ahead journal.
const std::string JOURNAL_SIDECARS[] = {"-wal", "-shm"};

// Extended result codes carry the primary code in their low byte: SQLITE_IOERR_READ is 266, and
// 266 & 0xff gives 10, SQLITE_IOERR.
int Primary(int rc) {
    return rc & 0xff;
}

bool IsDamageCode(int rc) {
    return Primary(rc) == SQLITE_CORRUPT || Primary(rc) == SQLITE_NOTADB;
}

// SQLite integers have 64 bits, so a row can hold 3000000000, which a cast to 32 bits would turn
// into another number.
bool InIntRange(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // A NULL column gives a null pointer, which std::string must not be built from.
    if (text == nullptr)
        return {};
    // The byte count is asked for after the text, because fetching the text may convert the value.
    // It also keeps zero bytes inside the text, where a plain C string would end.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// The first column of the first row, or empty.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    text.clear();
    return sqlite3_exec(
        db, sql,
        [](void* out, int columns, char** values, char**) {
            auto& first = *static_cast<std::string*>(out);
            // Later rows are passed over once a text is held: a failed quick_check can return
            // many, and the first is enough for the log.
            if (first.empty() && columns > 0 && values[0] != nullptr)
                first = values[0];
            // Any other value would abort the statement and make sqlite3_exec return SQLITE_ABORT.
            return 0;
        },
        &text, nullptr);
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    // The status of the link itself is taken, so a symbolic link whose target is gone still counts
    // as existing.
    return fs::exists(fs::symlink_status(path, ec));
}

std::string ErrorText(sqlite3* db, int rc) {
    // A connection has the more detailed message; without one, the general text for the code is
    // used.
    const char* message = db != nullptr ? sqlite3_errmsg(db) : nullptr;
    return message != nullptr && *message != '\0' ? message : sqlite3_errstr(rc);
}

// A file name as an SQLite URI, so query parameters can be added; every byte outside the
// unreserved set is escaped, whatever the folder is called.
std::string UriOf(const std::string& path, const std::string& query) {
    static const char* HEX = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            // A space is byte 0x20: its high half gives 2 and its low half 0, so "/a b.db" becomes
            // "file:/a%20b.db". A "?" in a folder name becomes %3F and cannot start the query
            // early.
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        }
    }
    return uri + "?" + query;
}

// A private folder for a copy of the store, removed with everything in it.
class TemporaryFolder {
public:
    // The process id separates running programs and the counter separates folders within one. On
    // failure the path stays empty, which callers must test.
    TemporaryFolder() {
        static std::atomic<int> counter{0};
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        if (ec)
            return;
        fs::path path = base / ("blockpuzzle-store-" + std::to_string(::getpid()) + "-" +
                                std::to_string(++counter));
        // create_directory returns false without an error when the folder already exists. Such a
        // folder is not taken over, so the destructor cannot remove somebody else's files.
        if (fs::create_directory(path, ec) && !ec)
            _path = std::move(path);
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!_path.empty())
            fs::remove_all(_path, ec);
    }
    // A copy would remove the same folder a second time, perhaps while the first is still using
    // it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};
} // namespace

void SqliteKeyValueFile::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteKeyValueFile::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// Does not touch the file yet: the constructor just keeps the path, and Read or Commit opens it.
// Trouble with the file therefore shows up there, not as a null result here.
std::unique_ptr<KeyValuePersistence> KeyValuePersistence::OpenFile(const std::string& path) {
    return std::make_unique<SqliteKeyValueFile>(path);
}

SqliteKeyValueFile::SqliteKeyValueFile(std::string filePath) : _filePath(std::move(filePath)) {}

SqliteKeyValueFile::~SqliteKeyValueFile() {
    CloseConnection();
}

std::string SqliteKeyValueFile::AsidePath(const std::string& filePath, int n) {
    return filePath + ASIDE_INFIX + std::to_string(n);
}

std::string SqliteKeyValueFile::Read(const std::vector<std::string>& keysKeptHighest,
                                     Loaded& loaded) {
    // Read may be called again after a failure, so it starts with no connection and no entries
    // from the last attempt.
    CloseConnection();
    loaded = {};
    const fs::path folder = fs::path(_filePath).parent_path();
    std::error_code ec;
    // A bare file name has an empty parent, which means the current folder, so there is nothing to
    // create.
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec)
            return "cannot make the folder '" + folder.string() + "': " + ec.message();
    }

    // Noted before opening, because opening for writing creates a missing file.
    const bool existed = Exists(_filePath);
    Outcome outcome = OpenForWriting(existed ? Existing::Check : Existing::Trust);
    if (outcome.verdict == Verdict::Damaged) {
        if (!MoveDamagedFileAside(outcome.reason))
            return outcome.reason + ", and it cannot be moved aside";
        // The path is free now and the file is about to be created, so there is nothing to check.
        outcome = OpenForWriting(Existing::Trust);
    }
    if (outcome.verdict == Verdict::Opened) {
        const Outcome rows = ReadRows(_db.get(), loaded.stored);
        if (rows.verdict != Verdict::Opened) {
            CloseConnection();
            return rows.reason;
        }
    } else {
        // The file was not there before, so there are no older values to fall back on.
        if (!existed)
            return outcome.reason;
        // Success on this path leaves _db null. Read still returns no error, and the next Commit
        // tries to open the file for writing again.
        const std::string readError = ReadWithoutWriting(loaded.stored);
        if (!readError.empty())
            return outcome.reason + "; reading it without writing failed too (" + readError + ")";
        Log::Error("[store] cannot write to '" + _filePath + "': " + outcome.reason +
                   "; read its values without writing, the session keeps its changes and "
                   "tries again later");
    }
    // Needs loaded.stored to be complete, since it reports only values higher than those.
    Recover(keysKeptHighest, loaded);
    return {};
}

std::string SqliteKeyValueFile::Commit(const Batch& batch) {
    if (!_db) {
        const Outcome outcome = OpenForWriting(Existing::Trust);
        if (outcome.verdict != Verdict::Opened)
            return outcome.reason;
    }
    // The first commit into an empty journal file writes the journal's header, which SQLite
    // syncs before the frames behind it. That sync keeps a restarted journal's older frames
    // from being replayed over newer pages after a power loss; a file that held no frames has
    // none, so this commit runs without syncs (and without the automatic checkpoint, which
    // must sync). The journal is empty only when made anew (SQLite removes it as the last
    // connection closes, and this store never truncates it). Like every commit here, this one
    // survives a kill, since its frames are written before COMMIT returns, and a power loss
    // before the next sync point may cost it. Whether the file is empty is decided again once
    // the write lock is held.
    bool unsynced = _journalMayBeEmpty && JournalEmpty() && SetSyncs(Syncs::Off);
    int rc = Run(Sql::Begin);
    if (rc == SQLITE_OK && unsynced && !JournalEmpty()) {
        Run(Sql::Rollback);
        unsynced = !SetSyncs(Syncs::Normal);
        rc = Run(Sql::Begin);
    }
    if (rc == SQLITE_OK && batch.removeAll)
        rc = Run(Sql::DeleteAll);
    for (auto change = batch.changes.begin(); rc == SQLITE_OK && change != batch.changes.end();
         ++change)
        rc = Run(Bound(*change));
    if (rc == SQLITE_OK)
        rc = Run(Sql::Commit);
    const std::string error = rc == SQLITE_OK ? std::string() : ErrorText(_db.get(), rc);
    if (rc != SQLITE_OK && sqlite3_get_autocommit(_db.get()) == 0)
        Run(Sql::Rollback);
    if (unsynced)
        SetSyncs(Syncs::Normal);
    if (rc == SQLITE_OK) {
        _journalMayBeEmpty = false;
        return {};
    }
    // A lock or a full disk passes; after anything else the connection is opened anew, so a
    // file that became writable again (or was replaced) is seen as it is now.
    if (Primary(rc) != SQLITE_BUSY && Primary(rc) != SQLITE_LOCKED && Primary(rc) != SQLITE_FULL)
        CloseConnection();
    return error;
}

bool SqliteKeyValueFile::JournalEmpty() const {
    std::error_code ec;
    const auto size = fs::file_size(_filePath + JOURNAL_SIDECARS[0], ec);
    return !ec && size == 0;
}

bool SqliteKeyValueFile::SetSyncs(Syncs syncs) {
    const bool off = syncs == Syncs::Off;
    if (sqlite3_exec(_db.get(), off ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_wal_autocheckpoint(_db.get(), off ? 0 : AUTO_CHECKPOINT_PAGES);
    return true;
}

sqlite3_stmt* SqliteKeyValueFile::Prepared(Sql sql) {
    static_assert(std::size(STATEMENT_SQL) == STATEMENT_COUNT);
    Statement& statement = _statements[static_cast<int>(sql)];
    if (!statement) {
        sqlite3_stmt* prepared = nullptr;
        sqlite3_prepare_v3(_db.get(), STATEMENT_SQL[static_cast<int>(sql)], -1,
                           SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        statement.reset(prepared);
    }
    return statement.get();
}

int SqliteKeyValueFile::Run(Sql sql) {
    return Run(Prepared(sql));
}

int SqliteKeyValueFile::Run(sqlite3_stmt* statement) {
    return statement != nullptr ? Step(statement) : sqlite3_errcode(_db.get());
}

sqlite3_stmt* SqliteKeyValueFile::Bound(const Change& change) {
    const std::string& key = change.key;
    const auto bindKey = [&key](sqlite3_stmt* statement) {
        if (statement != nullptr)
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_TRANSIENT);
        return statement;
    };
    if (!change.value)
        return bindKey(Prepared(Sql::Delete));
    const auto* number = std::get_if<std::int32_t>(&*change.value);
    sqlite3_stmt* statement = bindKey(
        Prepared(number != nullptr && change.merge == Merge::KeepHighest ? Sql::UpsertHighest
                                                                         : Sql::Upsert));
    if (statement == nullptr)
        return nullptr;
    if (number != nullptr) {
        sqlite3_bind_int64(statement, 2, INT_TYPE);
        sqlite3_bind_int64(statement, 3, *number);
        sqlite3_bind_null(statement, 4);
        return statement;
    }
    const auto& text = std::get<std::string>(*change.value);
    sqlite3_bind_int64(statement, 2, STRING_TYPE);
    sqlite3_bind_null(statement, 3);
    sqlite3_bind_text(statement, 4, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return statement;
}

std::string SqliteKeyValueFile::Sync() {
    if (!_db)
        return {};
    int journalFrames = 0, copiedFrames = 0;
    const int rc = sqlite3_wal_checkpoint_v2(_db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                             &journalFrames, &copiedFrames);
    if (rc != SQLITE_OK)
        return ErrorText(_db.get(), rc);
    // A passive checkpoint stops short, and reports success, where another connection still
    // reads frames it would copy (and, when that reader holds the oldest snapshot, it syncs
    // nothing): the store then asks again at the next sync point.
    if (copiedFrames < journalFrames)
        return "another connection reads the journal: " + std::to_string(copiedFrames) + " of " +
               std::to_string(journalFrames) + " frames checkpointed";
    return {};
}

SqliteKeyValueFile::Outcome SqliteKeyValueFile::OpenForWriting(Existing existing) {
    CloseConnection();
    std::error_code ec;
    const bool fresh = !Exists(_filePath) || fs::file_size(_filePath, ec) == 0;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(_filePath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    Database db(raw);
    // SQLite falls back to reading alone when the system refuses writing; such a file is still
    // checked, through a connection of its own, so a damaged one goes aside all the same.
    const bool readOnly = rc == SQLITE_OK && sqlite3_db_readonly(db.get(), "main") == 1;
    if (existing == Existing::Check && (rc != SQLITE_OK || readOnly)) {
        db.reset();
        if (Outcome checked = Check(); checked.verdict != Verdict::Opened)
            return checked;
    }
    if (rc != SQLITE_OK)
        return OutcomeOf(db.get(), rc);
    if (readOnly)
        return {Verdict::Unavailable, "the file is read-only"};
    if (existing == Existing::Check) {
        // The file is checked through the connection that is to write, before any statement
        // that writes: closed after a failed check without the checkpoint a last connection
        // makes, it leaves the file and its journal as they were found, to go aside so.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (Outcome checked = CheckThrough(db.get()); checked.verdict != Verdict::Opened)
            return checked;
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    const Outcome configured = Configure(db.get(), fresh);
    if (configured.verdict != Verdict::Opened)
        return configured;
    sqlite3_busy_timeout(db.get(), COMMIT_BUSY_MS);
    sqlite3_wal_autocheckpoint(db.get(), AUTO_CHECKPOINT_PAGES);
    _db = std::move(db);
    _journalMayBeEmpty = true;
    return {};
}

SqliteKeyValueFile::Outcome SqliteKeyValueFile::Check() const {
    // Through a read-only connection, so a damaged file and its journal go aside exactly as they
    // were found: one that can write would drop a journal it cannot use as it closes.
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(_filePath.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK)
        return OutcomeOf(db.get(), rc);
    return CheckThrough(db.get());
}

SqliteKeyValueFile::Outcome SqliteKeyValueFile::CheckThrough(sqlite3* db) {
    sqlite3_busy_timeout(db, OPEN_BUSY_MS);
    // A garbage file fails at the first statement, a damaged one at the check.
    std::string text;
    int rc = QueryText(db, "PRAGMA quick_check", text);
    if (rc != SQLITE_OK)
        return OutcomeOf(db, rc);
    if (text != "ok")
        return {Verdict::Damaged, "integrity check failed: " + text};
    rc = QueryText(db, COUNT_TABLES_SQL, text);
    if (rc != SQLITE_OK || text == "0")
        return rc == SQLITE_OK ? Outcome{} : OutcomeOf(db, rc);
    // Preparing checks the layout: a "kv" table without these columns or without its primary
    // key is not this store's.
    for (const char* sql : {SELECT_ALL_SQL, UPSERT_SQL, DELETE_SQL}) {
        sqlite3_stmt* prepared = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
        Statement statement(prepared);
        if (rc == SQLITE_OK)
            continue;
        Outcome outcome = OutcomeOf(db, rc);
        if (Primary(rc) == SQLITE_ERROR)
            outcome = {Verdict::Damaged, "unexpected table layout: " + outcome.reason};
        return outcome;
    }
    return {};
}

SqliteKeyValueFile::Outcome SqliteKeyValueFile::Configure(sqlite3* db, bool fresh) {
    sqlite3_busy_timeout(db, OPEN_BUSY_MS);
    std::string text;
    // A file made just now holds nothing to lose, so making it syncs nothing: a killed process
    // leaves what it wrote in the system's cache, and a power loss before the first sync point
    // can only cost a file that held no value yet. Its first page is written whole by the switch
    // to the WAL journal (the rollback journal kept in memory, so no journal file is made and
    // removed for it), and the table is committed into the new journal like any later commit, so
    // a kill at any moment leaves a whole file: empty, without the table, or with it. Its pages
    // are small (the store's rows are few and short, and a commit writes the pages it changes
    // whole into the journal): less to checksum, write and sync.
    const std::string sql = fresh ? "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY; PRAGMA "
                                    "page_size=" +
                                        std::to_string(PAGE_BYTES)
                                  : std::string("PRAGMA synchronous=NORMAL");
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = QueryText(db, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK)
        return OutcomeOf(db, rc);
    // Left in memory, the rollback journal would not survive a kill.
    if (text != "wal" && fresh) {
        rc = QueryText(db, "PRAGMA journal_mode=DELETE", text);
        if (rc != SQLITE_OK)
            return OutcomeOf(db, rc);
    }
    if (text != "wal")
        Log::Warning("[store] '" + _filePath + "' keeps the '" + text +
                     "' journal: the WAL journal is not available here");
    rc = sqlite3_exec(db, CREATE_TABLE_SQL, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && fresh)
        rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Outcome{} : OutcomeOf(db, rc);
}

SqliteKeyValueFile::Outcome SqliteKeyValueFile::OutcomeOf(sqlite3* db, int rc) {
    // Damaged is the verdict that makes Read move the file away, so it is kept for codes that
    // speak of the content. A locked file or a full disk must not cost the user the file.
    return {IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unavailable, ErrorText(db, rc)};
}

// Appends the usable rows to the entries. A row of the wrong shape is logged and passed over,
// while a failure of SQLite itself empties the list, so a caller never takes part of a file for
// the whole.
SqliteKeyValueFile::Outcome SqliteKeyValueFile::ReadRows(sqlite3* db, Entries& entries) const {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, SELECT_ALL_SQL, -1, &raw, nullptr);
    Statement select(raw);
    if (rc != SQLITE_OK)
        return OutcomeOf(db, rc);

    // Rows edited by hand into a shape this store never writes read as absent.
    auto ignore = [&](const std::string& key, const std::string& why) {
        Log::Warning("[store] '" + _filePath + "': ignoring key '" + key + "': " + why);
    };
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        // SQLite types belong to each value, not to the column, so every cell is checked. The type
        // is asked for before ColumnText, which may convert the value.
        if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) {
            ignore(ColumnText(select.get(), 0), "the key is not text");
            continue;
        }
        std::string key = ColumnText(select.get(), 0);
        const std::int64_t type = sqlite3_column_int64(select.get(), 1);
        if (type == INT_TYPE) {
            if (sqlite3_column_type(select.get(), 2) != SQLITE_INTEGER) {
                ignore(key, "the int value is not an integer");
                continue;
            }
            const std::int64_t value = sqlite3_column_int64(select.get(), 2);
            if (!InIntRange(value)) {
                ignore(key, "the int value " + std::to_string(value) + " is out of range");
                continue;
            }
            entries.emplace_back(key, Value(static_cast<std::int32_t>(value)));
        } else if (type == STRING_TYPE) {
            if (sqlite3_column_type(select.get(), 3) != SQLITE_TEXT) {
                ignore(key, "the string value is not text");
                continue;
            }
            entries.emplace_back(key, Value(ColumnText(select.get(), 3)));
        } else {
            ignore(key, "unknown value type " + std::to_string(type));
        }
    }
    // The loop also ends on an error; SQLITE_DONE alone means that all rows were seen.
    if (rc != SQLITE_DONE) {
        entries.clear();
        return OutcomeOf(db, rc);
    }
    return {};
}

// Tries three ways in turn and returns an empty text at the first that works. When all fail, the
// three reasons are joined. Each attempt empties the entries first, so nothing is left over from
// the one before.
std::string SqliteKeyValueFile::ReadWithoutWriting(Entries& entries) const {
    // Read-only needs the journal's shared-memory file to exist or be creatable; a copy needs
    // room elsewhere; an immutable file is read without the journal, which holds only what a
    // killed session committed last.
    const std::string readOnly = ReadUri("mode=ro", entries);
    if (readOnly.empty())
        return {};
    const std::string copy = ReadCopy(entries);
    if (copy.empty())
        return {};
    const std::string immutable = ReadUri("immutable=1", entries);
    if (immutable.empty())
        return {};
    return "read-only: " + readOnly + "; from a copy: " + copy + "; immutable: " + immutable;
}

std::string SqliteKeyValueFile::ReadUri(const std::string& query, Entries& entries) const {
    entries.clear();
    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_URI the query could be taken as part of the file name.
    const int rc = sqlite3_open_v2(UriOf(_filePath, query).c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK)
        return ErrorText(db.get(), rc);
    sqlite3_busy_timeout(db.get(), OPEN_BUSY_MS);
    // The reason is empty on success, which is what the caller tests.
    return ReadRows(db.get(), entries).reason;
}

std::string SqliteKeyValueFile::ReadCopy(Entries& entries) const {
    entries.clear();
    // Declared before the connection, so the connection closes before the folder is removed.
    TemporaryFolder folder;
    if (folder.Path().empty())
        return "no temporary folder";
    const fs::path copy = folder.Path() / "store.db";
    std::error_code ec;
    fs::copy_file(_filePath, copy, ec);
    // The journal may hold commits that have not reached the main file yet. The shared-memory file
    // is not copied, since SQLite rebuilds it from the journal.
    if (!ec && Exists(_filePath + JOURNAL_SIDECARS[0]))
        fs::copy_file(_filePath + JOURNAL_SIDECARS[0], copy.string() + JOURNAL_SIDECARS[0], ec);
    if (ec)
        return ec.message();
    sqlite3* raw = nullptr;
    // Opened for writing so that SQLite can create the shared-memory file and recover the journal;
    // that touches the copy, not the user's file.
    const int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK)
        return ErrorText(db.get(), rc);
    return ReadRows(db.get(), entries).reason;
}

bool SqliteKeyValueFile::MoveDamagedFileAside(const std::string& reason) {
    // The connection must let go of the file and its journal before they are renamed.
    CloseConnection();
    std::string aside;
    // Takes the first number for which the file and both sidecar names are free: with
    // "store.db.damaged-1" present, the next is "store.db.damaged-2". The test is needed because a
    // rename can silently replace an existing file.
    for (int n = 1;; ++n) {
        aside = AsidePath(_filePath, n);
        if (!Exists(aside) && !Exists(aside + JOURNAL_SIDECARS[0]) &&
            !Exists(aside + JOURNAL_SIDECARS[1]))
            break;
    }
    std::error_code ec;
    // The main file goes first, so when it cannot be moved its sidecars stay beside it.
    fs::rename(_filePath, aside, ec);
    if (ec) {
        Log::Error("[store] cannot open '" + _filePath + "': " + reason +
                   "; cannot move it aside: " + ec.message());
        return false;
    }
    // The journal belongs to the damaged file: left behind, it would be replayed into the fresh
    // one.
    for (const auto& sidecar : JOURNAL_SIDECARS) {
        if (!Exists(_filePath + sidecar))
            continue;
        fs::rename(_filePath + sidecar, aside + sidecar, ec);
        if (ec)
            Log::Error("[store] cannot move '" + _filePath + sidecar + "' aside: " + ec.message());
    }
    Log::Error("[store] cannot open '" + _filePath + "': " + reason + "; moved it aside to '" +
               aside + "' and starting a fresh file");
    return true;
}

// Gathers the highest int per key from all files moved aside, then passes on those that beat the
// loaded value. It works as well as it can: a folder or file that cannot be read adds nothing and
// is no error.
void SqliteKeyValueFile::Recover(const std::vector<std::string>& keysKeptHighest,
                                 Loaded& loaded) const {
    if (keysKeptHighest.empty())
        return;
    const fs::path file(_filePath);
    const std::string prefix = file.filename().string() + ASIDE_INFIX;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    struct Found {
        std::int32_t value;
        std::string from;
    };
    std::map<std::string, Found> found;
    std::error_code ec;
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        // At least one digit and nothing else may follow the prefix, so "store.db.damaged-12" is
        // taken and its sidecar "store.db.damaged-12-wal" is not.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            !std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                         [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        const std::string path = entry->path().string();
        // The second way ignores the journal and is used only when the first cannot prepare the
        // scan.
        for (const char* query : {"mode=ro", "immutable=1"}) {
            sqlite3* raw = nullptr;
            int rc = sqlite3_open_v2(UriOf(path, query).c_str(), &raw,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            Database db(raw);
            // Lets the schema load even when the pages it points at are gone (a truncated
            // file); the connection only reads.
            if (rc == SQLITE_OK)
                rc = sqlite3_exec(db.get(), "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
            sqlite3_stmt* prepared = nullptr;
            if (rc == SQLITE_OK)
                rc = sqlite3_prepare_v2(db.get(), SCAN_INTS_SQL, -1, &prepared, nullptr);
            Statement select(prepared);
            if (rc != SQLITE_OK)
                continue;
            // An error ends the loop just as the last row does, and the rows read up to there
            // still count.
            while (sqlite3_step(select.get()) == SQLITE_ROW) {
                const std::string key = ColumnText(select.get(), 0);
                const std::int64_t value = sqlite3_column_int64(select.get(), 1);
                if (std::find(keysKeptHighest.begin(), keysKeptHighest.end(), key) ==
                        keysKeptHighest.end() ||
                    !InIntRange(value))
                    continue;
                auto best = found.find(key);
                // With 300 in one file and 450 in another, 450 stays together with the path it
                // came from, in whatever order the folder lists them.
                if (best == found.end() || value > best->second.value)
                    found.insert_or_assign(key, Found{static_cast<std::int32_t>(value), path});
            }
            // The scan ran, so the other way of opening this file is not needed.
            break;
        }
    }
    for (const auto& [key, best] : found) {
        const auto stored =
            std::find_if(loaded.stored.begin(), loaded.stored.end(),
                         [&key = key](const auto& entry) { return entry.first == key; });
        // Null when the key is missing or holds a string; the recovered int is then passed on
        // without a comparison.
        const auto* current =
            stored != loaded.stored.end() ? std::get_if<std::int32_t>(&stored->second) : nullptr;
        if (current != nullptr && *current >= best.value)
            continue;
        Log::Warning("[store] '" + best.from + "' holds " + key + " " + std::to_string(best.value) +
                     ", higher than '" + _filePath + "': keeping it");
        loaded.recovered.emplace_back(key, Value(best.value));
    }
}

// Runs a statement and readies it for its next use, dropping the copied texts. SQLITE_DONE, the
// normal end of a write, becomes SQLITE_OK so that Commit can test a single code throughout.
int SqliteKeyValueFile::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SqliteKeyValueFile::CloseConnection() {
    for (Statement& statement : _statements)
        statement.reset();
    _db.reset();
}
