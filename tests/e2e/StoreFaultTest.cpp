/*
 * Starts the game on a store damaged in one particular way and checks that it still plays, shows
 * the expected best and leaves the old data findable. Each row of the case table supplies a
 * function that makes the fault. The one parameterised test seeds a store, unless the folder
 * itself is the fault, calls that function, records the resulting bytes, plays one move and then
 * inspects the files.
 */
#include "AppSession.h"

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/LockingProcess.h"
#include "engine/store/SmallFileSystem.h"
#include "engine/store/SqliteKeyValueFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int SEED = 5;
constexpr const char* STORE_FILE = "blockpuzzle.db";

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A store as a returning player leaves it: consent answered, a best of 40, five games.
void SeedStore(const std::string& path) {
    KeyValueStore store(path);
    store.SetInt("ConsentActive", 1);
    store.SetInt("BEST_SCORE", 40);
    store.SetInt("TOTAL_GAME_COUNT", 5);
}

void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // The create flag serves the ForeignSchema row, which deletes the store file and has this call
    // make a new one.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

// Where a case makes its fault: the data folder (on a small disk of its own where the machine
// lets us mount one), the store file in it, and whatever must live until the game has run.
struct Place {
    std::string folder;
    std::string file;
    SmallFileSystem* disk = nullptr;
    // A shared_ptr<void> still runs the destructor of the type it was made from, so resetting it
    // ends the locking process object.
    std::shared_ptr<void> hold;
};

struct FaultCase {
    const char* name;
    // Makes the fault; false when this machine cannot, and the case skips.
    std::function<bool(Place&)> make;
    // The best the game shows.
    int best;
    // Where the store file's contents are afterwards: still in place (with the values it held;
    // the game may have written more), moved aside byte for byte, or, when the data folder
    // itself is the fault, that plain file untouched.
    enum class Keeps { InPlace, Aside, FolderFile } keeps = Keeps::InPlace;
};

using StoreFaults = ::testing::TestWithParam<FaultCase>;

TEST_P(StoreFaults, TheGameStartsKeepsTheFileAndShowsTheRightBest) {
    const FaultCase& fault = GetParam();
    DataDir data;
    SmallFileSystem disk;
    Place place;
    place.folder = disk.Mounted() ? disk.Path() + "/data" : data.Path();
    place.file = place.folder + "/" + STORE_FILE;
    place.disk = disk.Mounted() ? &disk : nullptr;
    if (fault.keeps != FaultCase::Keeps::FolderFile) {
        fs::create_directories(place.folder);
        SeedStore(place.file);
    }
    if (!fault.make(place))
        GTEST_SKIP() << "this machine cannot make the fault (no right to mount a small disk)";
    const std::string& folder = place.folder;
    const std::string& file = place.file;
    const bool folderIsTheFault = fault.keeps == FaultCase::Keeps::FolderFile;
    // Read after the fault is made, so an aside file is compared with the damaged bytes, not the
    // seeded ones.
    const std::string bytes = ReadBytes(folderIsTheFault ? folder : file);

    json state;
    {
        ProcessSession app(folder, SEED);
        state = OpenGame(app);
        ASSERT_EQ(state.value("scene", ""), "Main") << state.dump();
        EXPECT_EQ(state["best"], fault.best);
        EXPECT_EQ(state["texts"].value("BestText", ""), std::to_string(fault.best));
        auto move = Bot::FirstFit(state);
        ASSERT_TRUE(move);
        state = app.Send("place " + *move).state;
        EXPECT_EQ(state["score"].get<int>() > 0, true);
        // A best of 0 is overtaken by the first points, while a best of 40 stays until the score
        // passes it.
        EXPECT_EQ(state["best"], std::max(fault.best, state["score"].get<int>()));
    }
    // Must come before the store is opened again below, or the check would meet the other
    // process's lock. Without a holder it does nothing.
    place.hold.reset();
    switch (fault.keeps) {
    case FaultCase::Keeps::InPlace:
        EXPECT_EQ(KeyValueStore(file).GetInt("TOTAL_GAME_COUNT"), 5);
        EXPECT_FALSE(fs::exists(SqliteKeyValueFile::AsidePath(file, 1)));
        break;
    case FaultCase::Keeps::Aside:
        EXPECT_EQ(ReadBytes(SqliteKeyValueFile::AsidePath(file, 1)), bytes);
        break;
    case FaultCase::Keeps::FolderFile:
        EXPECT_EQ(ReadBytes(folder), bytes);
        break;
    }
}

const FaultCase CASES[] = {
    {"FullDisk",
     [](Place& place) {
         if (place.disk)
             place.disk->Fill();
         return place.disk != nullptr;
     },
     40},
    {"ReadOnlyFolder", [](Place& place) { return place.disk && place.disk->SetReadOnly(true); },
     40},
    {"FolderIsAFile",
     [](Place& place) {
         WriteBytes(place.folder, "not a folder");
         return true;
     },
     0, FaultCase::Keeps::FolderFile},
    {"LockedByAnotherProcess",
     [](Place& place) {
         auto locker = std::make_shared<LockingProcess>(place.file);
         place.hold = locker;
         return locker->Holding();
     },
     40},
    {"TruncatedFile",
     [](Place& place) {
         const std::string& file = place.file;
         // Forty rows of 400 characters add at least 16000 bytes, so halving the file cuts off
         // real content. The row still expects the best of 40, although the file is moved aside.
         for (int i = 0; i < 40; ++i)
             Sql(file, "INSERT INTO kv VALUES('pad" + std::to_string(i) + "', 1, NULL, '" +
                           std::string(400, 'p') + "')");
         fs::resize_file(file, fs::file_size(file) / 2);
         return true;
     },
     40, FaultCase::Keeps::Aside},
    {"RandomBytes",
     [](Place& place) {
         const std::string& file = place.file;
         std::string bytes(9000, '\0');
         // A fixed start value gives the same bytes on every run, and unsigned overflow simply
         // wraps. The first state is 3554416254, whose upper half is 0xD3DC, so the file begins
         // with 0xDC and not with the 'S' of an SQLite header.
         unsigned state = 12345;
         for (char& c : bytes)
             c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
         WriteBytes(file, bytes);
         return true;
     },
     0, FaultCase::Keeps::Aside},
    {"ForeignSchema",
     [](Place& place) {
         const std::string& file = place.file;
         fs::remove(file);
         Sql(file, "CREATE TABLE kv(name TEXT, value BLOB); INSERT INTO kv VALUES('x', 1)");
         return true;
     },
     0, FaultCase::Keeps::Aside},
    {"WrongValueTypes",
     [](Place& place) {
         const std::string& file = place.file;
         // The best becomes text, so the game is expected to show 0. The file must stay in place
         // with its count of 5, since one bad value may not cost the others.
         Sql(file, "UPDATE kv SET type = 1, ival = NULL, sval = 'forty' WHERE key = 'BEST_SCORE';"
                   "INSERT INTO kv VALUES('IsSoundEnable', 0, 1.5, NULL)");
         return true;
     },
     0},
    {"TextThatIsNotUtf8",
     [](Place& place) {
         const std::string& file = place.file;
         // The bytes ff and fe never occur in UTF-8, and c3 opens a two-byte sequence that has no
         // second byte. One row has the bad text as its value, the other as its key.
         Sql(file, "INSERT INTO kv VALUES('LastId', 1, NULL, CAST(x'ff31fe' AS TEXT));"
                   "INSERT INTO kv VALUES(CAST(x'c3' AS TEXT), 0, 2, NULL)");
         return true;
     },
     40},
};

// The row name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, StoreFaults, ::testing::ValuesIn(CASES),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
