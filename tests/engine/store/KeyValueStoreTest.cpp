#include "engine/store/KeyValueStore.h"

#include "TempFolder.h"
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// A second, independent connection to the store's file, as another program would hold it.
Database OpenDirect(const std::string& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return Database(raw);
}

void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << message;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasErrorContaining(const std::vector<LogLine>& lines, const std::string& a,
                        const std::string& b = "") {
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.level == LogLevel::Error && line.text.find(a) != std::string::npos &&
               line.text.find(b) != std::string::npos;
    });
}

class KeyValueStoreFile : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
    void TearDown() override { Log::Clear(); }

    std::string FilePath() const { return (_folder / "blockpuzzle.db").string(); }

    TempFolder _temp{"bp-store"};
    const fs::path& _folder = _temp.Path();
};

TEST_F(KeyValueStoreFile, KeepsValuesAcrossReopening) {
    {
        KeyValueStore store(FilePath());
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("BEST_SCORE", 120);
        store.SetInt("BEST_SCORE", 130);
        store.SetInt("Negative", -2147483647 - 1);
        store.SetString("LastId", "638000000000000001");
        store.SetString("Empty", "");
        store.SetString("Binary", std::string("a\0b", 3));
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
    }
    KeyValueStore reopened(FilePath());
    EXPECT_EQ(reopened.GetInt("BEST_SCORE"), 130);
    EXPECT_EQ(reopened.GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(reopened.GetString("LastId"), "638000000000000001");
    EXPECT_TRUE(reopened.HasKey("Empty"));
    EXPECT_EQ(reopened.GetString("Empty", "default"), "");
    EXPECT_EQ(reopened.GetString("Binary"), std::string("a\0b", 3));
    EXPECT_FALSE(reopened.HasKey("Gone"));
    EXPECT_TRUE(Log::Take().empty());
}

TEST_F(KeyValueStoreFile, KeepsEveryWriteOfAProcessThatEndsWithoutClosing) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Leaked on purpose: the process ends as a crash would, with the connection open.
        auto* store = new KeyValueStore(FilePath());
        store->SetInt("BEST_SCORE", 77);
        store->SetString("LastId", "5");
        ::_exit(store->IsPersistent() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    KeyValueStore store(FilePath());
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 77);
    EXPECT_EQ(store.GetString("LastId"), "5");
}

TEST_F(KeyValueStoreFile, WritesThroughTheWalJournal) {
    KeyValueStore store(FilePath());
    store.SetInt("BEST_SCORE", 1);
    Database direct = OpenDirect(FilePath());
    sqlite3_stmt* raw = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(direct.get(), "PRAGMA journal_mode", -1, &raw, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(raw), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)), "wal");
    sqlite3_finalize(raw);
}

struct DamageCase {
    const char* name;
    void (*damage)(const std::string& path);
};

const DamageCase DAMAGE_CASES[] = {
    {"garbage bytes",
     [](const std::string& path) { WriteBytes(path, std::string(5000, '\x5a') + "not a db"); }},
    {"a database header over garbage",
     [](const std::string& path) {
         WriteBytes(path, std::string("SQLite format 3\0", 16) + std::string(8000, '\x7f'));
     }},
    {"a table of another shape",
     [](const std::string& path) {
         Database db = OpenDirect(path);
         Exec(db.get(), "CREATE TABLE kv(name TEXT, value BLOB)");
     }},
    {"a table without its primary key",
     [](const std::string& path) {
         Database db = OpenDirect(path);
         Exec(db.get(), "CREATE TABLE kv(key TEXT, type INTEGER, ival INTEGER, sval TEXT)");
     }},
};

TEST_F(KeyValueStoreFile, MovesADamagedFileAsideAndStartsAFreshOne) {
    for (const auto& damageCase : DAMAGE_CASES) {
        SCOPED_TRACE(damageCase.name);
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        damageCase.damage(FilePath());
        std::string damagedBytes = ReadBytes(FilePath());
        std::string aside = FilePath() + ".damaged-1";
        {
            KeyValueStore store(FilePath());
            auto lines = Log::Take();
            EXPECT_TRUE(
                HasErrorContaining(lines, "[store] cannot open '" + FilePath() + "'", aside));
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_TRUE(store.Entries().empty());
            store.SetInt("BEST_SCORE", 9);
        }
        EXPECT_TRUE(ReadBytes(aside) == damagedBytes)
            << "the aside file differs from the damaged one";
        KeyValueStore reopened(FilePath());
        EXPECT_EQ(reopened.GetInt("BEST_SCORE"), 9);
        EXPECT_TRUE(Log::Take().empty());
    }
}

TEST_F(KeyValueStoreFile, NumbersTheAsideFilesAndTakesTheJournalAlong) {
    WriteBytes(FilePath(), "first garbage file");
    KeyValueStore(FilePath()).SetInt("BEST_SCORE", 1);
    WriteBytes(FilePath(), "second garbage file");
    WriteBytes(FilePath() + "-wal", "journal of the second file");
    KeyValueStore store(FilePath());

    EXPECT_EQ(ReadBytes(FilePath() + ".damaged-1"), "first garbage file");
    EXPECT_EQ(ReadBytes(FilePath() + ".damaged-2"), "second garbage file");
    EXPECT_EQ(ReadBytes(FilePath() + ".damaged-2-wal"), "journal of the second file");
    EXPECT_FALSE(store.HasKey("BEST_SCORE"));
}

TEST_F(KeyValueStoreFile, RunsInMemoryWhenNoFileCanBeCreated) {
    WriteBytes(_folder / "plain-file", "x");
    std::string path = (_folder / "plain-file" / "blockpuzzle.db").string();
    KeyValueStore store(path);

    EXPECT_TRUE(
        HasErrorContaining(Log::Take(), "[store] cannot create '" + path + "'", "memory only"));
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("BEST_SCORE", 4);
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 4);
}

TEST_F(KeyValueStoreFile, KeepsTheOldValueWhenAWriteFails) {
    KeyValueStore store(FilePath());
    store.SetInt("BEST_SCORE", 10);
    store.SetString("LastId", "7");

    // Another connection holding the write lock makes every write of the store fail.
    Database other = OpenDirect(FilePath());
    Exec(other.get(), "BEGIN IMMEDIATE");
    store.SetInt("BEST_SCORE", 11);
    store.SetString("LastId", "8");
    store.DeleteKey("LastId");
    store.Clear();
    auto lines = Log::Take();
    Exec(other.get(), "ROLLBACK");

    EXPECT_TRUE(HasErrorContaining(lines, "[store] cannot write key 'BEST_SCORE': "));
    EXPECT_TRUE(HasErrorContaining(lines, "[store] cannot write key 'LastId': "));
    EXPECT_TRUE(HasErrorContaining(lines, "[store] cannot delete key 'LastId': "));
    EXPECT_TRUE(HasErrorContaining(lines, "[store] cannot clear '" + FilePath() + "'"));
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 10);
    EXPECT_EQ(store.GetString("LastId"), "7");

    store.SetInt("BEST_SCORE", 12);
    EXPECT_EQ(KeyValueStore(FilePath()).GetInt("BEST_SCORE"), 12);
}

TEST_F(KeyValueStoreFile, ReadsRowsEditedIntoAnotherShapeAsAbsent) {
    {
        Database db = OpenDirect(FilePath());
        Exec(db.get(), "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                       "ival INTEGER, sval TEXT)");
        Exec(db.get(), "INSERT INTO kv VALUES('Good', 0, 3, NULL), "
                       "('TooLarge', 0, 2147483648, NULL), ('TooSmall', 0, -2147483649, NULL), "
                       "('Real', 0, 1.5, NULL), ('NoText', 1, NULL, NULL), "
                       "('UnknownType', 7, 1, 'x')");
    }
    KeyValueStore store(FilePath());

    EXPECT_EQ(store.GetInt("Good"), 3);
    for (const char* key : {"TooLarge", "TooSmall", "Real", "NoText", "UnknownType"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_EQ(store.GetInt(key, -1), -1);
        EXPECT_EQ(store.GetString(key, "absent"), "absent");
    }
    EXPECT_FALSE(fs::exists(FilePath() + ".damaged-1"));

    store.SetInt("TooLarge", 5);
    store.DeleteKey("Real");
    KeyValueStore reopened(FilePath());
    EXPECT_EQ(reopened.GetInt("TooLarge"), 5);
    Log::Clear();
}

TEST(KeyValueStore, ReadsAKeyOfTheOtherTypeAsAbsent) {
    KeyValueStore store("");
    store.SetInt("Number", 5);
    store.SetString("Text", "5");

    EXPECT_EQ(store.GetInt("Text", -1), -1);
    EXPECT_EQ(store.GetString("Number", "absent"), "absent");
    EXPECT_TRUE(store.HasKey("Number"));
    EXPECT_TRUE(store.HasKey("Text"));

    store.SetString("Number", "now text");
    EXPECT_EQ(store.GetInt("Number", -1), -1);
    EXPECT_EQ(store.GetString("Number"), "now text");
}

TEST(KeyValueStore, ClearsEveryKeyAndListsEntriesSortedByKey) {
    KeyValueStore store(":memory:");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("a"));
    store.SetString("b", "two");
    store.SetInt("a", 1);
    store.SetInt("C", 3);

    using Entry = std::pair<std::string, KeyValueStore::Value>;
    std::vector<Entry> expected{{"C", 3}, {"a", 1}, {"b", std::string("two")}};
    EXPECT_EQ(store.Entries(), expected);

    store.Clear();
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 8), 8);
}

TEST_F(KeyValueStoreFile, ClearIsDurable) {
    {
        KeyValueStore store(FilePath());
        store.SetInt("a", 1);
        store.Clear();
    }
    EXPECT_TRUE(KeyValueStore(FilePath()).Entries().empty());
}

// Storage that records what the store asks of it and fails every write while `failing` is set.
class RecordingPersistence : public KeyValuePersistence {
public:
    RecordingPersistence(Entries stored, std::vector<std::string>& calls, const bool& failing)
        : _stored(std::move(stored)), _calls(calls), _failing(failing) {}

    Entries Load() override { return _stored; }
    std::string Put(const std::string& key, const Value& value) override {
        _calls.push_back("put " + key + "=" +
                         (std::holds_alternative<std::int32_t>(value)
                              ? std::to_string(std::get<std::int32_t>(value))
                              : std::get<std::string>(value)));
        return _failing ? "full" : "";
    }
    std::string Remove(const std::string& key) override {
        _calls.push_back("remove " + key);
        return _failing ? "full" : "";
    }
    std::string RemoveAll() override {
        _calls.push_back("remove all");
        return _failing ? "full" : "";
    }
    const std::string& Name() const override { return _name; }

private:
    Entries _stored;
    std::vector<std::string>& _calls;
    const bool& _failing;
    std::string _name = "recording:";
};

TEST(KeyValueStore, ReadsItsPersistenceOnceAndWritesEachChangeThroughBeforeKeepingIt) {
    std::vector<std::string> calls;
    bool failing = false;
    KeyValueStore store(std::make_unique<RecordingPersistence>(
        KeyValuePersistence::Entries{{"BEST_SCORE", 40}, {"LastId", std::string("7")}}, calls,
        failing));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.FilePath(), "recording:");
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 40);
    EXPECT_EQ(store.GetString("LastId"), "7");

    store.SetInt("BEST_SCORE", 40);
    store.SetInt("BEST_SCORE", 41);
    store.SetString("LastId", "8");
    store.DeleteKey("Absent");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"put BEST_SCORE=41", "put LastId=8", "remove Absent"}));

    Log::Clear();
    failing = true;
    store.SetInt("BEST_SCORE", 42);
    store.DeleteKey("LastId");
    store.Clear();
    EXPECT_TRUE(HasErrorContaining(Log::Take(), "[store] cannot clear 'recording:': full"));
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 41);
    EXPECT_EQ(store.GetString("LastId"), "8");
}

TEST(KeyValueStore, CurrentIsTheRuntimeStoreOrAProcessWideMemoryStore) {
    KeyValueStore& fallback = KeyValueStore::Current();
    fallback.SetInt("Shared", 1);
    EXPECT_EQ(&KeyValueStore::Current(), &fallback);
    {
        KeyValueStore runtime("");
        KeyValueStore::SetCurrent(&runtime);
        EXPECT_EQ(&KeyValueStore::Current(), &runtime);
        EXPECT_FALSE(KeyValueStore::Current().HasKey("Shared"));
    }
    // A store that goes away stops being current instead of dangling.
    EXPECT_EQ(&KeyValueStore::Current(), &fallback);
    EXPECT_EQ(fallback.GetInt("Shared"), 1);
    fallback.Clear();
}

} // namespace
