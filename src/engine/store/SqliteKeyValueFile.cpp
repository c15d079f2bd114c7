#include "engine/store/SqliteKeyValueFile.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Values of the type column.
constexpr std::int64_t INT_TYPE = 0;
constexpr std::int64_t STRING_TYPE = 1;

// Long enough to ride out a checkpoint by another connection, short enough that a file held by
// another program does not stall a frame for long.
constexpr int BUSY_TIMEOUT_MS = 100;

constexpr const char* CREATE_TABLE_SQL = "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT "
                                         "NULL, type INTEGER NOT NULL, ival INTEGER, sval TEXT)";
constexpr const char* SELECT_ALL_SQL = "SELECT key, type, ival, sval FROM kv";
// The conflict target needs the primary key, so preparing this also checks the table has it.
constexpr const char* UPSERT_SQL =
    "INSERT INTO kv(key, type, ival, sval) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO UPDATE "
    "SET type = excluded.type, ival = excluded.ival, sval = excluded.sval";
constexpr const char* DELETE_SQL = "DELETE FROM kv WHERE key = ?1";
constexpr const char* DELETE_ALL_SQL = "DELETE FROM kv";

const std::string JOURNAL_SIDECARS[] = {"-wal", "-shm"};

bool IsLockedCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr)
        return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// The first column of the first row, or empty.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    text.clear();
    return sqlite3_exec(
        db, sql,
        [](void* out, int columns, char** values, char**) {
            auto& first = *static_cast<std::string*>(out);
            if (first.empty() && columns > 0 && values[0] != nullptr)
                first = values[0];
            return 0;
        },
        &text, nullptr);
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}
} // namespace

void SqliteKeyValueFile::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteKeyValueFile::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::unique_ptr<KeyValuePersistence> KeyValuePersistence::OpenFile(const std::string& path) {
    return SqliteKeyValueFile::Open(path);
}

std::unique_ptr<SqliteKeyValueFile> SqliteKeyValueFile::Open(const std::string& filePath) {
    auto file = std::make_unique<SqliteKeyValueFile>(OpenKey{}, filePath);
    file->OpenOrRecreate();
    if (!file->IsOpen())
        return nullptr;
    return file;
}

SqliteKeyValueFile::SqliteKeyValueFile(OpenKey, std::string filePath)
    : _filePath(std::move(filePath)) {}

SqliteKeyValueFile::~SqliteKeyValueFile() {
    CloseConnection();
}

KeyValuePersistence::Entries SqliteKeyValueFile::Load() {
    return std::exchange(_loaded, {});
}

std::string SqliteKeyValueFile::Put(const std::string& key, const Value& value) {
    sqlite3_stmt* statement = _upsert.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int64(statement, 2, INT_TYPE);
        sqlite3_bind_int64(statement, 3, *number);
        sqlite3_bind_null(statement, 4);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_int64(statement, 2, STRING_TYPE);
        sqlite3_bind_null(statement, 3);
        sqlite3_bind_text(statement, 4, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    return Run(statement);
}

std::string SqliteKeyValueFile::Remove(const std::string& key) {
    sqlite3_bind_text(_delete.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return Run(_delete.get());
}

std::string SqliteKeyValueFile::RemoveAll() {
    return Run(_deleteAll.get());
}

void SqliteKeyValueFile::OpenOrRecreate() {
    std::error_code ec;
    fs::path folder = fs::path(_filePath).parent_path();
    if (!folder.empty())
        fs::create_directories(folder, ec);

    auto failure = TryOpen();
    if (!failure)
        return;
    if (failure->locked) {
        Log::Error("[store] cannot open '" + _filePath + "': " + failure->reason +
                   " (held by another connection); keeping values in memory only");
        return;
    }
    if (!Exists(_filePath)) {
        Log::Error("[store] cannot create '" + _filePath + "': " + failure->reason +
                   "; keeping values in memory only");
        return;
    }
    if (!MoveDamagedFileAside(failure->reason))
        return;
    failure = TryOpen();
    if (failure)
        Log::Error("[store] cannot create a fresh '" + _filePath + "': " + failure->reason +
                   "; keeping values in memory only");
}

std::optional<SqliteKeyValueFile::OpenFailure> SqliteKeyValueFile::TryOpen() {
    if (Exists(_filePath)) {
        if (auto failure = CheckExistingFile())
            return failure;
    }
    int rc = SQLITE_OK;
    Database db = OpenConnection(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    if (rc != SQLITE_OK)
        return Failure(db.get(), rc);

    std::string journalMode;
    rc = QueryText(db.get(), "PRAGMA journal_mode=WAL", journalMode);
    if (rc != SQLITE_OK)
        return Failure(db.get(), rc);
    if (journalMode != "wal")
        Log::Warning("[store] '" + _filePath + "' keeps the '" + journalMode +
                     "' journal: the WAL journal is not available here");
    rc = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db.get(), CREATE_TABLE_SQL, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return Failure(db.get(), rc);

    Statement upsert, remove, removeAll;
    if ((rc = Prepare(db.get(), UPSERT_SQL, upsert)) != SQLITE_OK ||
        (rc = Prepare(db.get(), DELETE_SQL, remove)) != SQLITE_OK ||
        (rc = Prepare(db.get(), DELETE_ALL_SQL, removeAll)) != SQLITE_OK)
        return Failure(db.get(), rc);

    _db = std::move(db);
    _upsert = std::move(upsert);
    _delete = std::move(remove);
    _deleteAll = std::move(removeAll);
    auto loadFailure = TryLoadRows();
    if (loadFailure)
        CloseConnection();
    return loadFailure;
}

std::optional<SqliteKeyValueFile::OpenFailure> SqliteKeyValueFile::CheckExistingFile() const {
    // Read only, so a damaged file and its journal are moved aside exactly as they were found:
    // a writing connection would switch the journal mode and drop a journal it cannot use.
    int rc = SQLITE_OK;
    Database db = OpenConnection(SQLITE_OPEN_READONLY, rc);
    if (rc != SQLITE_OK)
        return Failure(db.get(), rc);
    // A garbage file fails at the first statement; a damaged one at the check.
    std::string check;
    rc = QueryText(db.get(), "PRAGMA quick_check", check);
    if (rc != SQLITE_OK)
        return Failure(db.get(), rc);
    if (check != "ok")
        return OpenFailure{"integrity check failed: " + check, false};
    std::string tables;
    rc = QueryText(db.get(),
                   "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'",
                   tables);
    if (rc != SQLITE_OK)
        return Failure(db.get(), rc);
    if (tables == "0")
        return std::nullopt;
    // Preparing checks the schema: a "kv" table without these columns or without its primary
    // key fails here.
    Statement statement;
    for (const char* sql : {SELECT_ALL_SQL, UPSERT_SQL, DELETE_SQL}) {
        if ((rc = Prepare(db.get(), sql, statement)) != SQLITE_OK)
            return OpenFailure{std::string("unexpected table layout: ") + sqlite3_errmsg(db.get()),
                               false};
    }
    return std::nullopt;
}

SqliteKeyValueFile::Database SqliteKeyValueFile::OpenConnection(int flags, int& rc) const {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(_filePath.c_str(), &raw, flags, nullptr);
    Database db(raw);
    if (rc == SQLITE_OK)
        sqlite3_busy_timeout(db.get(), BUSY_TIMEOUT_MS);
    return db;
}

int SqliteKeyValueFile::Prepare(sqlite3* db, const char* sql, Statement& statement) {
    sqlite3_stmt* prepared = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    statement.reset(prepared);
    return rc;
}

SqliteKeyValueFile::OpenFailure SqliteKeyValueFile::Failure(sqlite3* db, int rc) {
    return OpenFailure{db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), IsLockedCode(rc)};
}

std::optional<SqliteKeyValueFile::OpenFailure> SqliteKeyValueFile::TryLoadRows() {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(_db.get(), SELECT_ALL_SQL, -1, &raw, nullptr);
    Statement select(raw);
    if (rc != SQLITE_OK)
        return OpenFailure{sqlite3_errmsg(_db.get()), IsLockedCode(rc)};

    // Rows edited by hand into a shape this store never writes read as absent.
    auto ignore = [&](const std::string& key, const std::string& why) {
        Log::Warning("[store] '" + _filePath + "': ignoring key '" + key + "': " + why);
    };
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) {
            ignore(ColumnText(select.get(), 0), "the key is not text");
            continue;
        }
        std::string key = ColumnText(select.get(), 0);
        std::int64_t type = sqlite3_column_int64(select.get(), 1);
        if (type == INT_TYPE) {
            if (sqlite3_column_type(select.get(), 2) != SQLITE_INTEGER) {
                ignore(key, "the int value is not an integer");
                continue;
            }
            std::int64_t value = sqlite3_column_int64(select.get(), 2);
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                ignore(key, "the int value " + std::to_string(value) + " is out of range");
                continue;
            }
            _loaded.emplace_back(key, Value(static_cast<std::int32_t>(value)));
        } else if (type == STRING_TYPE) {
            if (sqlite3_column_type(select.get(), 3) != SQLITE_TEXT) {
                ignore(key, "the string value is not text");
                continue;
            }
            _loaded.emplace_back(key, Value(ColumnText(select.get(), 3)));
        } else {
            ignore(key, "unknown value type " + std::to_string(type));
        }
    }
    if (rc != SQLITE_DONE) {
        _loaded.clear();
        return OpenFailure{sqlite3_errmsg(_db.get()), IsLockedCode(rc)};
    }
    return std::nullopt;
}

void SqliteKeyValueFile::CloseConnection() {
    _upsert.reset();
    _delete.reset();
    _deleteAll.reset();
    _db.reset();
}

bool SqliteKeyValueFile::MoveDamagedFileAside(const std::string& reason) {
    std::string aside;
    for (int n = 1;; ++n) {
        aside = _filePath + ".damaged-" + std::to_string(n);
        if (!Exists(aside) && !Exists(aside + JOURNAL_SIDECARS[0]) &&
            !Exists(aside + JOURNAL_SIDECARS[1]))
            break;
    }
    std::error_code ec;
    fs::rename(_filePath, aside, ec);
    if (ec) {
        Log::Error("[store] cannot open '" + _filePath + "': " + reason +
                   "; cannot move it aside: " + ec.message() + "; keeping values in memory only");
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
               aside + "' and starting empty");
    return true;
}

std::string SqliteKeyValueFile::Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(_db.get());
    if (rc != SQLITE_DONE && error.empty())
        error = sqlite3_errstr(rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return error;
}
