#include "engine/store/KeyValueStore.h"

#include "TempFolder.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/store/LockingProcess.h"
#include "engine/store/SmallFileSystem.h"
#include "engine/store/SqliteKeyValueFile.h"
#include "engine/store/SyncCountingVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// Lets a unique_ptr own a connection, so a test closes it at scope end even when an assertion
// returns early. That matters because an open connection can hold locks and change what closing
// the store does to the journal.
struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// A second, independent connection to the store's file, as another program would hold it.
Database OpenDirect(const std::string& path) {
    // The handle is wrapped whatever the open returns, because SQLite normally hands one out even
    // when opening fails, and it has to be closed as well.
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return Database(raw);
}

// A failed ASSERT in a helper only returns from the helper. The calling test is marked failed but
// runs on with its next statement.
void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before the free because SQLite allocated it. It stays null when the
    // statement succeeds, and sqlite3_free accepts null.
    std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << message;
}

// Replaces the whole content, so a file that already existed keeps nothing of its old bytes. The
// stream closes on return, so the bytes are there for whoever opens the file next.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both pieces must occur in the same error line. Two separate lines holding one piece each do not
// count.
bool HasErrorContaining(const std::vector<LogLine>& lines, const std::string& a,
                        const std::string& b = "") {
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.level == LogLevel::Error && line.text.find(a) != std::string::npos &&
               line.text.find(b) != std::string::npos;
    });
}

class KeyValueStoreFile : public ::testing::Test {
protected:
    // Cleared on both sides, so lines left by an earlier test cannot satisfy or break a check
    // here, and this test's lines do not leak into the next.
    void SetUp() override { Log::Clear(); }
    void TearDown() override { Log::Clear(); }

    std::string FilePath() const { return (_folder / "blockpuzzle.db").string(); }
    // Runs `session` on the store in a child process that then ends as a crash would: with the
    // connection open (the store leaked on purpose) and nothing synced since its commits. Fails
    // unless the child ended with every change committed.
    void EndWithoutClosing(const std::function<void(KeyValueStore&)>& session) const {
        // A separate process is needed because a store closed inside this one would checkpoint its
        // journal. `_exit` skips destructors, and the child's exit status is the only thing it
        // reports back: 0 when nothing is pending, 1 otherwise. As the assertions here only leave
        // this helper, callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test too.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* store = new KeyValueStore(FilePath());
            session(*store);
            ::_exit(store->HasPendingChanges() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // Must stay declared before `_folder`, which is a reference obtained from it. Members are
    // initialised in declaration order.
    TempFolder _temp{"bp-store"};
    const fs::path& _folder = _temp.Path();
};

// Nothing calls Commit here, so leaving the inner block, which destroys the store, has to be
// enough to write every change.
TEST_F(KeyValueStoreFile, KeepsValuesAcrossReopening) {
    {
        KeyValueStore store(FilePath());
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("BEST_SCORE", 120);
        store.SetInt("BEST_SCORE", 130);
        // The smallest 32-bit integer. It is spelled as a subtraction because 2147483648 does not
        // fit an int, so negating that literal would yield a wider type.
        store.SetInt("Negative", -2147483647 - 1);
        store.SetString("LastId", "638000000000000001");
        store.SetString("Empty", "");
        // The explicit length keeps the embedded zero byte. Built from the bare literal the string
        // would end after "a", and the test would no longer notice storage that cuts text at a
        // zero.
        store.SetString("Binary", std::string("a\0b", 3));
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
    }
    KeyValueStore reopened(FilePath());
    EXPECT_EQ(reopened.GetInt("BEST_SCORE"), 130);
    EXPECT_EQ(reopened.GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(reopened.GetString("LastId"), "638000000000000001");
    EXPECT_TRUE(reopened.HasKey("Empty"));
    // A stored empty text has to win over the default, which is only for keys that are absent.
    EXPECT_EQ(reopened.GetString("Empty", "default"), "");
    EXPECT_EQ(reopened.GetString("Binary"), std::string("a\0b", 3));
    EXPECT_FALSE(reopened.HasKey("Gone"));
    EXPECT_TRUE(Log::Take().empty());
}

// Two commits, so the second must survive as well as the first: 77 replaces 70, and LastId appears
// only in the second.
TEST_F(KeyValueStoreFile, KeepsEveryCommittedFrameOfAProcessThatEndsWithoutClosing) {
    ASSERT_NO_FATAL_FAILURE(EndWithoutClosing([](KeyValueStore& store) {
        store.SetInt("BEST_SCORE", 70);
        store.Commit();
        store.SetInt("BEST_SCORE", 77);
        store.SetString("LastId", "5");
        store.Commit();
    }));

    KeyValueStore store(FilePath());
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 77);
    EXPECT_EQ(store.GetString("LastId"), "5");
}

// A session whose first commit is all the killed process did, on a file it made and on one an
// earlier session left.
TEST_F(KeyValueStoreFile, KeepsTheFirstCommitOfAProcessThatEndsWithoutClosing) {
    for (const bool earlierSession : {false, true}) {
        SCOPED_TRACE(earlierSession ? "a file an earlier session left" : "a file made now");
        // Each round starts with an empty folder. Without this the second round would find the
        // file and journal of the first.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        // The temporary store dies at the end of the statement, so the earlier session is closed
        // cleanly before the child process is forked.
        if (earlierSession)
            KeyValueStore(FilePath()).SetInt("TOTAL_GAME_COUNT", 4);
        ASSERT_NO_FATAL_FAILURE(EndWithoutClosing([](KeyValueStore& store) {
            store.SetInt("BEST_SCORE", 70);
            store.Commit();
        }));

        KeyValueStore store(FilePath());
        EXPECT_EQ(store.GetInt("BEST_SCORE"), 70);
        EXPECT_EQ(store.GetInt("TOTAL_GAME_COUNT"), earlierSession ? 4 : 0);
    }
}

TEST_F(KeyValueStoreFile, SyncsWhereCommittedFramesNeedItAndNowhereElse) {
    // In place before the store opens its file. Each Take returns the syncs counted since the
    // previous Take, so every check below covers just the steps directly above it.
    SyncCountingVfs vfs;
    {
        KeyValueStore store(FilePath());
        EXPECT_EQ(vfs.Take().Total(), 0) << "making the file holds nothing to lose";
        store.SetInt("BEST_SCORE", 1);
        store.Commit();
        EXPECT_EQ(vfs.Take().Total(), 0) << "a commit, the first one into the empty journal too";

        store.RequestSync();
        store.Commit();
        // Checked with lower bounds, since how many times SQLite syncs within one checkpoint is
        // its own affair. What counts is that both the journal and the file were synced.
        SyncCountingVfs::Syncs synced = vfs.Take();
        EXPECT_GE(synced.journal, 1) << "the checkpoint syncs the journal before copying it";
        EXPECT_GE(synced.file, 1) << "and the file after";

        // Two chances to sync, a request with a commit and then a flush. Neither may touch the
        // disk, because the checkpoint above already covered the last commit.
        store.RequestSync();
        store.Commit();
        store.Flush();
        EXPECT_EQ(vfs.Take().Total(), 0) << "nothing was committed since the last sync";

        store.SetInt("BEST_SCORE", 2);
        store.Commit();
        EXPECT_GE(vfs.Take().journal, 1)
            << "restarting the checkpointed journal syncs its new header first, so its older "
               "frames can never be replayed over newer pages";
    }
    // Taken after the block, so it counts what the store's destructor did with the value 2
    // committed just before.
    SyncCountingVfs::Syncs quit = vfs.Take();
    EXPECT_GE(quit.journal, 1) << "quitting checkpoints the last commit";
    EXPECT_GE(quit.file, 1);

    KeyValueStore reopened(FilePath());
    EXPECT_EQ(reopened.GetInt("BEST_SCORE"), 2);
    reopened.SetInt("BEST_SCORE", 3);
    reopened.Commit();
    EXPECT_EQ(vfs.Take().Total(), 0) << "the next session's first commit, into a new journal";
}

// Another program reading the file keeps the checkpoint short of the last commit: that sync
// point is reported, and the next one syncs although nothing was committed in between.
TEST_F(KeyValueStoreFile, ASyncAReaderKeptShortIsMadeAtTheNextSyncPoint) {
    // The steps must keep this order: the reader's snapshot has to begin between the two commits,
    // so that the second commit lies beyond what the reader can see.
    SyncCountingVfs vfs;
    KeyValueStore store(FilePath());
    store.SetInt("BEST_SCORE", 1);
    store.Commit();
    Database reader = OpenDirect(FilePath());
    // BEGIN alone takes no lock; it is the SELECT that starts the snapshot. While the transaction
    // is open, a checkpoint cannot copy frames newer than it into the file.
    Exec(reader.get(), "BEGIN; SELECT count(*) FROM kv");
    store.SetInt("BEST_SCORE", 2);
    store.RequestSync();
    store.Commit();
    EXPECT_TRUE(HasErrorContaining(Log::Take(), "[store] cannot sync", "another connection"));

    Exec(reader.get(), "COMMIT");
    // Throws away the syncs made during the incomplete attempt, so the check below measures only
    // the second one.
    vfs.Take();
    store.RequestSync();
    store.Commit();
    EXPECT_GE(vfs.Take().file, 1) << "the checkpoint copies the frames the reader held back";
    EXPECT_TRUE(Log::Take().empty());
}

TEST_F(KeyValueStoreFile, WritesThroughTheWalJournal) {
    KeyValueStore store(FilePath());
    store.SetInt("BEST_SCORE", 1);
    // WAL mode is recorded in the database file itself, so an unrelated connection reports it
    // without having set it.
    Database direct = OpenDirect(FilePath());
    sqlite3_stmt* raw = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(direct.get(), "PRAGMA journal_mode", -1, &raw, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(raw), SQLITE_ROW);
    // The returned text belongs to the statement and is valid only until it is finalized, so the
    // comparison comes first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)), "wal");
    sqlite3_finalize(raw);
}

// `damage` is a plain function pointer, so the lambdas in the table must not capture anything; the
// path they work on comes in as the argument.
struct DamageCase {
    const char* name;
    void (*damage)(const std::string& path);
};

// Two kinds of damage: bytes SQLite cannot read as a database, and sound databases whose `kv`
// table does not fit the store. The second kind opens without trouble, so it is caught only if the
// table layout is checked.
const DamageCase DAMAGE_CASES[] = {
    {"garbage bytes",
     [](const std::string& path) { WriteBytes(path, std::string(5000, '\x5a') + "not a db"); }},
    {"a database header over garbage",
     [](const std::string& path) {
         // SQLite's file signature is 16 bytes including its final zero, hence the explicit
         // length. The first bytes look right and everything after them is garbage.
         WriteBytes(path, std::string("SQLite format 3\0", 16) + std::string(8000, '\x7f'));
     }},
    {"a table of another shape",
     [](const std::string& path) {
         // The connection closes when the lambda returns, so the file is complete before the test
         // reads its bytes for the later comparison.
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
        // Read before any store touches the file, because this is the reference for the copy set
        // aside. The folder was emptied for this round, so the number in the name is 1 each time.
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
        // Compared as a bool so that a mismatch prints the short message instead of thousands of
        // binary bytes.
        EXPECT_TRUE(ReadBytes(aside) == damagedBytes)
            << "the aside file differs from the damaged one";
        // Opening again must log nothing: the replacement is a valid store file, so the damage is
        // reported once and not at every start.
        KeyValueStore reopened(FilePath());
        EXPECT_EQ(reopened.GetInt("BEST_SCORE"), 9);
        EXPECT_TRUE(Log::Take().empty());
    }
}

// A file of another layout whose journal still holds its last commit: both go aside as they
// were found, nothing of the journal copied into the file and nothing of it dropped.
TEST_F(KeyValueStoreFile, MovesADamagedFileAsideWithItsJournalAsFound) {
    {
        Database db = OpenDirect(FilePath());
        Exec(db.get(), "PRAGMA journal_mode=WAL");
        // Closing the last connection normally copies the journal into the file and deletes it.
        // With this switched off, the table and its row stay in the `-wal` file when the block
        // ends.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Exec(db.get(), "CREATE TABLE kv(name TEXT, value BLOB)");
        Exec(db.get(), "INSERT INTO kv VALUES('BEST_SCORE', 5)");
    }
    const std::string file = ReadBytes(FilePath());
    const std::string journal = ReadBytes(FilePath() + "-wal");
    // Guards the setup: with an empty journal the comparison at the end would prove nothing.
    ASSERT_FALSE(journal.empty());

    KeyValueStore store(FilePath());
    const std::string aside = SqliteKeyValueFile::AsidePath(FilePath(), 1);
    EXPECT_TRUE(HasErrorContaining(Log::Take(), "unexpected table layout", aside));
    EXPECT_TRUE(ReadBytes(aside) == file) << "the aside file differs from the damaged one";
    EXPECT_TRUE(ReadBytes(aside + "-wal") == journal) << "the aside journal differs";
}

// The first garbage file goes to `.damaged-1`. The second finds that name taken and goes to
// `.damaged-2`, and its journal follows the new name as `.damaged-2-wal`, so the two still belong
// together.
TEST_F(KeyValueStoreFile, NumbersTheAsideFilesAndTakesTheJournalAlong) {
    WriteBytes(FilePath(), "first garbage file");
    // A temporary store moves the garbage aside, writes a healthy file and closes it within this
    // statement. The next line then overwrites that healthy file.
    KeyValueStore(FilePath()).SetInt("BEST_SCORE", 1);
    WriteBytes(FilePath(), "second garbage file");
    WriteBytes(FilePath() + "-wal", "journal of the second file");
    KeyValueStore store(FilePath());

    EXPECT_EQ(ReadBytes(FilePath() + ".damaged-1"), "first garbage file");
    EXPECT_EQ(ReadBytes(FilePath() + ".damaged-2"), "second garbage file");
    EXPECT_EQ(ReadBytes(FilePath() + ".damaged-2-wal"), "journal of the second file");
    // The score was in the file overwritten by the second garbage, so a fresh store must not know
    // it.
    EXPECT_FALSE(store.HasKey("BEST_SCORE"));
}

TEST_F(KeyValueStoreFile, KeepsTheSessionWhileNoFolderCanBeMadeAndWritesOnceOneCan) {
    // A regular file stands where the path needs a folder, so the folder cannot be created. Unlike
    // removed permissions, this also holds when the tests run as root.
    WriteBytes(_folder / "plain-file", "x");
    std::string path = (_folder / "plain-file" / "blockpuzzle.db").string();
    KeyValueStore store(path);

    EXPECT_TRUE(HasErrorContaining(Log::Take(), "[store] cannot read '" + path + "'",
                                   "keeping values in memory"));
    store.SetInt("BEST_SCORE", 4);
    store.SetString("LastId", "9");
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 4);
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_TRUE(Log::Take().empty()) << "the failure was already reported";

    // With the obstacle gone, the same store object has to create the folder and write what it
    // kept. No reopening is involved.
    fs::remove(_folder / "plain-file");
    store.Flush();
    EXPECT_FALSE(store.HasPendingChanges());
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetInt("BEST_SCORE"), 4);
    EXPECT_EQ(reopened.GetString("LastId"), "9");
}

// Counts the error lines that name `key`.
int ErrorsNaming(const std::vector<LogLine>& lines, const std::string& key) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.level == LogLevel::Error &&
               line.text.find("'" + key + "'") != std::string::npos;
    }));
}

TEST_F(KeyValueStoreFile, TheSessionGoesOnWithWritesTheFileRefusesAndTheyLandLater) {
    KeyValueStore store(FilePath());
    store.SetInt("BEST_SCORE", 10);
    store.SetString("LastId", "7");
    store.SetInt("Gone", 1);

    // Another connection holding the write lock makes every write of the store fail.
    Database other = OpenDirect(FilePath());
    // IMMEDIATE takes the write lock at once instead of at the first write. In WAL mode this stops
    // other writers but not readers.
    Exec(other.get(), "BEGIN IMMEDIATE");
    store.SetInt("BEST_SCORE", 11);
    store.SetInt("BEST_SCORE", 12);
    store.SetString("LastId", "8");
    store.DeleteKey("Gone");
    store.Flush();
    auto lines = Log::Take();

    // The key was set to 11 and then 12 while the file was locked, yet it may be reported only
    // once. The store keeps the newest value per key, not a queue of attempts.
    EXPECT_EQ(ErrorsNaming(lines, "BEST_SCORE"), 1);
    EXPECT_TRUE(HasErrorContaining(lines, "[store] cannot write key 'LastId': "));
    EXPECT_TRUE(HasErrorContaining(lines, "[store] cannot delete key 'Gone': "));
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 12);
    EXPECT_EQ(store.GetString("LastId"), "8");
    EXPECT_FALSE(store.HasKey("Gone"));
    EXPECT_TRUE(store.HasPendingChanges());

    // Releases the lock without changing anything, so the values read back below can only have
    // come from the store's own retry.
    Exec(other.get(), "ROLLBACK");
    store.Flush();
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_TRUE(Log::Contains("[store] writes reach '" + FilePath() + "' again"));
    KeyValueStore reopened(FilePath());
    EXPECT_EQ(reopened.GetInt("BEST_SCORE"), 12);
    EXPECT_EQ(reopened.GetString("LastId"), "8");
    EXPECT_FALSE(reopened.HasKey("Gone"));
}

// Both stores open before either writes, so `second` has never seen 87. Its commit of 29 must
// therefore be compared with the value in the file, where max(87, 29) keeps 87. TOTAL_GAME_COUNT
// is not in the list and is written as given.
TEST_F(KeyValueStoreFile, AnotherWriterNeverLowersAKeyKeptHighest) {
    const std::vector<std::string> kept{"BEST_SCORE"};
    KeyValueStore first(FilePath(), kept);
    KeyValueStore second(FilePath(), kept);
    first.SetInt("BEST_SCORE", 87);
    first.Commit();
    second.SetInt("BEST_SCORE", 29);
    second.SetInt("TOTAL_GAME_COUNT", 3);
    second.Commit();
    // Within the session too a key kept highest only climbs.
    second.SetInt("BEST_SCORE", 20);
    EXPECT_EQ(second.GetInt("BEST_SCORE"), 29);

    KeyValueStore reopened(FilePath(), kept);
    EXPECT_EQ(reopened.GetInt("BEST_SCORE"), 87);
    EXPECT_EQ(reopened.GetInt("TOTAL_GAME_COUNT"), 3);
    // Deleting lifts the floor. The 5 set afterwards replaces 87 although it is lower, even with
    // the removal and the new value in the same commit.
    reopened.DeleteKey("BEST_SCORE");
    reopened.SetInt("BEST_SCORE", 5);
    reopened.Commit();
    EXPECT_EQ(KeyValueStore(FilePath(), kept).GetInt("BEST_SCORE"), 5);
}

TEST_F(KeyValueStoreFile, AFileLockedByAnotherProgramIsReadKeptAndWrittenOnceFree) {
    {
        KeyValueStore store(FilePath(), {"BEST_SCORE"});
        store.SetInt("BEST_SCORE", 40);
        store.SetString("LastId", "3");
    }
    LockingProcess locker(FilePath());
    ASSERT_TRUE(locker.Holding()) << "the child could not lock the file";
    // Drops what the setup logged, so the error expected below must come from opening the locked
    // file.
    Log::Clear();

    KeyValueStore store(FilePath(), {"BEST_SCORE"});
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 40);
    EXPECT_EQ(store.GetString("LastId"), "3");
    EXPECT_TRUE(HasErrorContaining(Log::Take(), "[store] cannot write to '" + FilePath() + "'"));
    store.SetInt("BEST_SCORE", 68);
    store.Flush();
    EXPECT_TRUE(store.HasPendingChanges());
    // A lock is not damage: the file has to stay where it is, however long writing to it fails.
    EXPECT_FALSE(fs::exists(SqliteKeyValueFile::AsidePath(FilePath(), 1)));

    locker.Release();
    store.Flush();
    EXPECT_FALSE(store.HasPendingChanges());
    // Opened without the list of keys kept highest, so 68 is simply what the file holds.
    EXPECT_EQ(KeyValueStore(FilePath()).GetInt("BEST_SCORE"), 68);
}

TEST_F(KeyValueStoreFile, TakesAHigherBestFromAFileMovedAsideEarlier) {
    // An earlier build moved a healthy file aside; the damaged and the garbage ones beside it
    // must not stop the search.
    {
        KeyValueStore store(FilePath());
        store.SetInt("BEST_SCORE", 87);
    }
    fs::rename(FilePath(), SqliteKeyValueFile::AsidePath(FilePath(), 1));
    WriteBytes(SqliteKeyValueFile::AsidePath(FilePath(), 2), "garbage");
    {
        // Opened without the list, so nothing is looked up in the files set aside and the current
        // file really ends up with 5.
        KeyValueStore store(FilePath());
        store.SetInt("BEST_SCORE", 5);
    }
    const std::vector<std::string> kept{"BEST_SCORE"};
    KeyValueStore store(FilePath(), kept);
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 87);
    // Finding 87 only changes the session's value; the flush carries it into the current file. The
    // next store is opened without the list, so it cannot pick up 87 from the file set aside,
    // which must still exist.
    store.Flush();
    EXPECT_EQ(KeyValueStore(FilePath()).GetInt("BEST_SCORE"), 87);
    EXPECT_TRUE(fs::exists(SqliteKeyValueFile::AsidePath(FilePath(), 1)));
    Log::Clear();
}

// Writes the values the way a session that was killed leaves them: committed, with the journal
// and its shared-memory file still beside the store file. Or closed cleanly, without them.
enum class Ending { Closed, Killed };

// Runs in a child process, so `_exit` can stand for the kill. Both endings commit; they differ in
// whether the destructor runs and closes the connection. The parent waits, so the files are
// settled when this returns.
void WriteAndEnd(const std::string& path, int best, Ending ending) {
    pid_t child = ::fork();
    if (child == 0) {
        auto* store = new KeyValueStore(path, {"BEST_SCORE"});
        store->SetInt("BEST_SCORE", best);
        store->Commit();
        if (ending == Ending::Closed)
            delete store;
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

// A small file system of its own, for each ending of the session that wrote the store.
class KeyValueStoreDisk : public ::testing::TestWithParam<Ending> {
protected:
    // A skip in SetUp keeps the test body from running, so the bodies can use the disk without
    // checking that it was mounted.
    void SetUp() override {
        if (!_disk.Mounted())
            GTEST_SKIP() << "no right to mount a small file system here";
    }

    SmallFileSystem _disk;
};

// The subfolder `data` does not exist on the fresh disk, so the first session must create it. The
// disk is filled only after that session has ended, which leaves the stored 40 readable but no
// room for new pages.
TEST_P(KeyValueStoreDisk, AFullDiskLeavesTheFileInPlaceAndTheSessionsWritesLandOnceThereIsRoom) {
    const std::string path = _disk.Path() + "/data/blockpuzzle.db";
    WriteAndEnd(path, 40, GetParam());
    _disk.Fill();
    Log::Clear();
    {
        KeyValueStore store(path, {"BEST_SCORE"});
        EXPECT_EQ(store.GetInt("BEST_SCORE"), 40);
        store.SetInt("BEST_SCORE", 50);
        // 65,536 bytes, far more than could slip into space left over in pages the file already
        // has.
        store.SetString("Long", std::string(64 * 1024, 'x'));
        store.Flush();
        EXPECT_EQ(store.GetInt("BEST_SCORE"), 50);
        EXPECT_TRUE(store.HasPendingChanges());
        EXPECT_FALSE(fs::exists(SqliteKeyValueFile::AsidePath(path, 1)));
        const auto lines = Log::Take();
        // Zero is accepted as well as one, since the failure may be reported without naming the
        // key. What is ruled out is reporting the same key again and again.
        EXPECT_LE(ErrorsNaming(lines, "BEST_SCORE"), 1);
        _disk.Free();
        store.Flush();
        EXPECT_FALSE(store.HasPendingChanges());
    }
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetInt("BEST_SCORE"), 50);
    EXPECT_EQ(reopened.GetString("Long").size(), 64u * 1024);
}

// For the killed session the 77 may still be in the journal alone, so the store has to take the
// journal into account in a folder where it cannot write anything.
TEST_P(KeyValueStoreDisk, AReadOnlyFolderShowsTheStoredValuesAndTakesWritesOnceWritable) {
    const std::string path = _disk.Path() + "/blockpuzzle.db";
    WriteAndEnd(path, 77, GetParam());
    ASSERT_TRUE(_disk.SetReadOnly(true));
    Log::Clear();
    KeyValueStore store(path, {"BEST_SCORE"});
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 77);
    EXPECT_TRUE(HasErrorContaining(Log::Take(), "[store] cannot write to '" + path + "'"));
    store.SetInt("BEST_SCORE", 80);
    store.Flush();
    EXPECT_TRUE(store.HasPendingChanges());
    // The same store must notice on its next flush that writing works again; the failed attempt
    // before must not have settled it as read-only.
    ASSERT_TRUE(_disk.SetReadOnly(false));
    store.Flush();
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(KeyValueStore(path).GetInt("BEST_SCORE"), 80);
}

// The last argument names each instance after its ending instead of its index, so a failure shows
// which one broke. The lambda receives gtest's info object, whose own `param` member holds the
// value.
INSTANTIATE_TEST_SUITE_P(Endings, KeyValueStoreDisk,
                         ::testing::Values(Ending::Closed, Ending::Killed), [](const auto& param) {
                             return std::string(param.param == Ending::Closed ? "Closed"
                                                                              : "Killed");
                         });

TEST_F(KeyValueStoreFile, ReadsRowsEditedIntoAnotherShapeAsAbsent) {
    {
        Database db = OpenDirect(FilePath());
        // This is the layout the store accepts, so the file is not set aside and only single rows
        // are wrong. Type 0 goes with `ival` and type 1 with `sval`.
        Exec(db.get(), "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                       "ival INTEGER, sval TEXT)");
        // The two large numbers lie just one step outside the 32-bit range of -2147483648 to
        // 2147483647. The 1.5 stays a real, because SQLite's INTEGER affinity converts only values
        // that lose nothing by it.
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

    // A key whose row cannot be read still occupies the primary key, so this write has to replace
    // the row rather than fail on it.
    store.SetInt("TooLarge", 5);
    store.DeleteKey("Real");
    store.Flush();
    KeyValueStore reopened(FilePath());
    EXPECT_EQ(reopened.GetInt("TooLarge"), 5);
    Log::Clear();
}

// No value is converted between types: the text "5" is not read as a number, nor the number 5 as
// text. HasKey ignores the type, so it can be true while a getter returns its default.
TEST(KeyValueStore, ReadsAKeyOfTheOtherTypeAsAbsent) {
    KeyValueStore store("");
    store.SetInt("Number", 5);
    store.SetString("Text", "5");

    EXPECT_EQ(store.GetInt("Text", -1), -1);
    EXPECT_EQ(store.GetString("Number", "absent"), "absent");
    EXPECT_TRUE(store.HasKey("Number"));
    EXPECT_TRUE(store.HasKey("Text"));

    // Writing with the other type replaces the value. The old number must not remain readable
    // beside the new text.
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
    // Ordered by character code, so the capital "C" (67) comes before "a" (97), unlike in a
    // dictionary. The keys were inserted as b, a, C, so insertion order would fail here.
    std::vector<Entry> expected{{"C", 3}, {"a", 1}, {"b", std::string("two")}};
    EXPECT_EQ(store.Entries(), expected);

    store.Clear();
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 8), 8);
}

// Commit is never called, so the clear must reach the file when the store is destroyed at the end
// of the block.
TEST_F(KeyValueStoreFile, ClearIsDurable) {
    {
        KeyValueStore store(FilePath());
        store.SetInt("a", 1);
        store.Clear();
    }
    EXPECT_TRUE(KeyValueStore(FilePath()).Entries().empty());
}

// Gives a batch one fixed text, so whole histories can be compared as string lists. A clear comes
// first, then the changes in the order of the batch: clearing and then setting TOTAL_GAME_COUNT to
// 2 reads "clear;TOTAL_GAME_COUNT=2;". A change without a value is a removal.
std::string Describe(const KeyValuePersistence::Batch& batch) {
    std::string text = batch.removeAll ? "clear;" : "";
    for (const auto& change : batch.changes) {
        text += change.key;
        if (!change.value)
            text += " removed";
        else if (const auto* number = std::get_if<std::int32_t>(&*change.value))
            text.append("=").append(std::to_string(*number));
        else
            text.append("=").append(std::get<std::string>(*change.value));
        text += change.merge == KeyValuePersistence::Merge::KeepHighest ? " highest;" : ";";
    }
    return text;
}

// Storage that records the batches it is given; it refuses to be read while `unreadable` is
// set and refuses every batch while `failing` is.
class RecordingPersistence : public KeyValuePersistence {
public:
    // The list and both flags are held by reference, because the store takes ownership of this
    // object and the test could not reach it afterwards. Flipping a local flag changes the
    // behaviour at once, so those locals must be declared before the store and outlive it.
    RecordingPersistence(Entries stored, std::vector<std::string>& commits, const bool& failing,
                         const bool& unreadable)
        : _stored(std::move(stored)), _commits(commits), _failing(failing),
          _unreadable(unreadable) {}

    // Failure is reported by returning a text, which the store puts into its log line. When
    // reading is refused, `loaded` is left untouched.
    std::string Read(const std::vector<std::string>&, Loaded& loaded) override {
        if (_unreadable)
            return "busy";
        loaded.stored = _stored;
        return {};
    }
    std::string Commit(const Batch& batch) override {
        // Refused batches are recorded too, with a prefix, so a test can count how often the store
        // tried and see what it offered.
        _commits.push_back((_failing ? "refused " : "") + Describe(batch));
        return _failing ? "full" : "";
    }
    std::string Sync() override {
        // Goes into the same list as the batches, which makes the order of a sync relative to the
        // commits checkable.
        _commits.push_back("sync");
        return {};
    }
    const std::string& Name() const override { return _name; }

private:
    Entries _stored;
    std::vector<std::string>& _commits;
    const bool& _failing;
    const bool& _unreadable;
    std::string _name = "recording:";
};

TEST(KeyValueStore, CommitsAFramesWritesAsOneBatchAtTheEndOfTheFrameAndSyncsWhenAsked) {
    std::vector<std::string> commits;
    bool failing = false, unreadable = false;
    KeyValueStore store(std::make_unique<RecordingPersistence>(KeyValuePersistence::Entries{},
                                                               commits, failing, unreadable));
    World world;
    // Setting values never commits by itself; the end of the frame does. The two writes of
    // BEST_SCORE therefore collapse into 2, the second frame has nothing to commit and leaves no
    // entry, and the sync follows the batch of the frame that asked for it.
    world.SetFrameEndStep([&store] { store.Commit(); });
    store.SetInt("BEST_SCORE", 1);
    store.SetInt("BEST_SCORE", 2);
    store.SetString("LastId", "3");
    // The key was never stored, yet its removal is still handed to the storage.
    store.DeleteKey("Rated");
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 2);
    EXPECT_TRUE(commits.empty());
    world.RunFrame(1.0f / 60);
    world.RunFrame(1.0f / 60);
    store.SetInt("BEST_SCORE", 4);
    store.RequestSync();
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(commits, (std::vector<std::string>{"BEST_SCORE=2;LastId=3;Rated removed;",
                                                 "BEST_SCORE=4;", "sync"}));
}

TEST(KeyValueStore, AsksForASyncOnlyWhenSomethingWasCommittedSinceTheLastOne) {
    std::vector<std::string> commits;
    bool failing = false, unreadable = false;
    KeyValueStore store(std::make_unique<RecordingPersistence>(KeyValuePersistence::Entries{},
                                                               commits, failing, unreadable));
    // What an earlier session committed last may not be synced yet.
    store.RequestSync();
    store.Commit();
    store.RequestSync();
    store.Commit();
    store.Flush();
    // One sync for two requests and a flush. The first is made although this session committed
    // nothing; after it, nothing new is left to sync.
    EXPECT_EQ(commits, (std::vector<std::string>{"sync"}));

    commits.clear();
    store.SetInt("BEST_SCORE", 3);
    store.RequestSync();
    store.Commit();
    store.Flush();
    EXPECT_EQ(commits, (std::vector<std::string>{"BEST_SCORE=3;", "sync"}));
    // The request is used up by the sync it led to, so later commits do not sync again on its
    // account.
    EXPECT_FALSE(store.SyncRequested());
}

TEST(KeyValueStore, HandsChangesOverAsBatchesAndOffersARefusedOneAgainLessAndLessOften) {
    std::vector<std::string> commits;
    bool failing = false, unreadable = false;
    KeyValueStore store(
        std::make_unique<RecordingPersistence>(
            KeyValuePersistence::Entries{{"BEST_SCORE", 40}, {"LastId", std::string("7")}}, commits,
            failing, unreadable),
        {"BEST_SCORE"});
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.FilePath(), "recording:");
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 40);

    store.SetInt("BEST_SCORE", 40);
    store.SetInt("BEST_SCORE", 41);
    store.SetString("LastId", "8");
    store.DeleteKey("Absent");
    store.Commit();
    // Changes come sorted by key, not in the order they were made: the removal of "Absent" was
    // last and appears first. Only the key from the list is marked to keep its highest value.
    EXPECT_EQ(commits,
              (std::vector<std::string>{"Absent removed;BEST_SCORE=41 highest;LastId=8;"}));

    commits.clear();
    Log::Clear();
    failing = true;
    store.SetInt("BEST_SCORE", 42);
    // The storage sees calls 1, 3, 6 and 11. The wait after each refusal doubles from 1 to 2 to 4
    // calls, which gives 1, then 1+1+1 = 3, 3+2+1 = 6 and 6+4+1 = 11.
    for (int i = 0; i < 11; ++i)
        store.Commit();
    // Clearing also drops the refused 42, so the final batch holds the clear and the later count
    // but no BEST_SCORE.
    store.Clear();
    store.SetInt("TOTAL_GAME_COUNT", 2);
    EXPECT_EQ(store.GetInt("TOTAL_GAME_COUNT"), 2);
    EXPECT_FALSE(store.HasKey("BEST_SCORE"));
    // Offered at the first call, then after skipping 1, 2, then 4 calls.
    EXPECT_EQ(commits.size(), 4u);
    EXPECT_TRUE(HasErrorContaining(Log::Take(), "[store] cannot write key 'BEST_SCORE': full"));

    failing = false;
    // A flush does not wait for the next turn of the growing pauses; it offers the changes right
    // away and syncs after they are accepted.
    store.Flush();
    EXPECT_EQ(commits, (std::vector<std::string>{
                           "refused BEST_SCORE=42 highest;", "refused BEST_SCORE=42 highest;",
                           "refused BEST_SCORE=42 highest;", "refused BEST_SCORE=42 highest;",
                           "clear;TOTAL_GAME_COUNT=2;", "sync"}));
    EXPECT_FALSE(store.HasPendingChanges());
}

TEST(KeyValueStore, MergesStorageReadLateIntoTheSessionsOwnChanges) {
    std::vector<std::string> commits;
    // Unreadable from the start, so the store begins with no values and does not know what the
    // storage holds.
    bool failing = false, unreadable = true;
    Log::Clear();
    KeyValueStore store(std::make_unique<RecordingPersistence>(
                            KeyValuePersistence::Entries{
                                {"BEST_SCORE", 68}, {"LastId", std::string("7")}, {"Rated", 1}},
                            commits, failing, unreadable),
                        {"BEST_SCORE"});
    EXPECT_TRUE(HasErrorContaining(Log::Take(), "[store] cannot read 'recording:': busy"));
    store.SetInt("BEST_SCORE", 29);
    store.SetString("LastId", "9");
    EXPECT_EQ(store.GetInt("Rated", -1), -1);

    unreadable = false;
    // The flush reads first and writes second. The stored 68 beats the session's 29, so that
    // change is dropped and missing from the batch. LastId has no such rule, so the session's "9"
    // wins, and the untouched Rated is taken over as stored.
    store.Flush();
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 68);
    EXPECT_EQ(store.GetString("LastId"), "9");
    EXPECT_EQ(store.GetInt("Rated"), 1);
    EXPECT_EQ(commits, (std::vector<std::string>{"LastId=9;", "sync"}));
    Log::Clear();
}

// The fallback must be one and the same object on every call, also after another store has been
// current in between, so its address is compared as well as its content.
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
    // The fallback lives on after this test, so the key is removed for other tests in the same
    // process.
    fallback.Clear();
}

} // namespace
