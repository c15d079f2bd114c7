// The store's stored values: the input is a list of rows written into the store's SQLite file
// as another program (or a damaged disk) might have left them: any key bytes, any type, values
// of any SQLite kind. The store then loads the file and the game reads and writes its keys as
// it does in play. Nothing may crash or overflow, and the best score must not go down.
#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/control/GameManager.h"
#include "game/storage/AudioManager.h"
#include "game/storage/PrefManager.h"
#include "game/storage/UUID.h"
#include "game/ui/RatingButton.h"
#include "game/ui/RatingPopUp.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Reads the input front to back; past its end every read gives zeros.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    bool Empty() const { return _at >= _size; }
    uint8_t Byte() { return _at < _size ? _data[_at++] : 0; }
    int64_t Int64() {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | Byte();
        return static_cast<int64_t>(value);
    }
    std::string Text() {
        const size_t length = std::min<size_t>(Byte() % 24, _size - std::min(_at, _size));
        std::string text(reinterpret_cast<const char*>(_data + _at), length);
        _at += length;
        return text;
    }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
};

const char* const GAME_KEYS[] = {"BEST_SCORE",    "TOTAL_GAME_COUNT",      "Rated",
                                 "LastId",        "Rating_NEXT_MIN_COUNT", "ConsentActive",
                                 "IsSoundEnable", "AdsPassLeftCount"};

void Check(bool condition, const char* what) {
    if (!condition) {
        std::cerr << "broken: " << what << "\n";
        std::abort();
    }
}

// Binds one value of the kind the byte picks: integer, real, text, blob or NULL.
void BindAny(sqlite3_stmt* statement, int index, Bytes& in) {
    switch (in.Byte() % 5) {
    case 0:
        sqlite3_bind_int64(statement, index, in.Int64());
        break;
    case 1:
        sqlite3_bind_double(statement, index, static_cast<double>(in.Int64()) / 7.0);
        break;
    case 2: {
        const std::string text = in.Text();
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    case 3: {
        const std::string blob = in.Text();
        sqlite3_bind_blob(statement, index, blob.data(), static_cast<int>(blob.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_bind_null(statement, index);
        break;
    }
}

bool WriteRows(const std::string& path, Bytes& in) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_exec(db,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                 "ival INTEGER, sval TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, type, ival, sval) VALUES(?, ?, ?, ?)",
                       -1, &insert, nullptr);
    for (int row = 0; row < 16 && !in.Empty(); ++row) {
        const uint8_t pick = in.Byte();
        if (pick % 2 == 0) {
            const std::string key = GAME_KEYS[(pick / 2) % std::size(GAME_KEYS)];
            sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_TRANSIENT);
        } else {
            BindAny(insert, 1, in);
        }
        if (in.Byte() % 4 == 0)
            BindAny(insert, 2, in);
        else
            sqlite3_bind_int64(insert, 2, in.Byte() % 3);
        BindAny(insert, 3, in);
        BindAny(insert, 4, in);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return true;
}

// What the game does with its keys in play: reads every one, ends a game, hands out an id,
// answers the rating prompt, switches the sound, and shows the store in the driver's state.
void Play(KeyValueStore& store) {
    using MyGame::GameManager;
    const int best = GameManager::BEST_SCORE();
    GameManager::SetBEST_SCORE(best - 1);
    Check(GameManager::BEST_SCORE() == best, "the best score never goes down");
    GameManager::SetTOTAL_GAME_COUNT(GameManager::TOTAL_GAME_COUNT());
    UUID::GetId();
    RatingPopUp::Available();
    RatingButton::Rated();
    PrefManager::GetLong(UUID::LAST_ID_KEY, -1);
    AudioManager::SetIsSoundEnable(!AudioManager::IsSoundEnable());
    nlohmann::json shown = nlohmann::json::object();
    for (const auto& [key, value] : store.Entries()) {
        if (const int* number = std::get_if<int>(&value))
            shown[key] = *number;
        else
            shown[key] = std::get<std::string>(value);
    }
    shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    store.Flush();
}

std::string Folder() {
    const std::filesystem::path shm("/dev/shm");
    const std::filesystem::path base =
        std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    return (base / ("bp-store-fuzz-" + std::to_string(::getpid()))).string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = Folder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/store.db";
    Bytes in(data, size);
    if (!WriteRows(path, in))
        return 0;
    Log::Clear();
    {
        KeyValueStore store(path, {MyGame::GameManager::BEST_SCORE_KEY});
        KeyValueStore::SetCurrent(&store);
        Play(store);
        KeyValueStore::SetCurrent(nullptr);
    }
    // Read back as the next start would.
    {
        KeyValueStore store(path, {MyGame::GameManager::BEST_SCORE_KEY});
        KeyValueStore::SetCurrent(&store);
        Play(store);
        KeyValueStore::SetCurrent(nullptr);
    }
    return 0;
}
