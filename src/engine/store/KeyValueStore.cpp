/*
 * Serves reads from a map in memory and gathers writes into pending changes that Commit hands to
 * the persistence as one batch. The constructors try to read the storage; if that fails, later
 * commit attempts read again before they write, merging what they find with the session's changes.
 * The pending entries, the removed keys and the clear flag together describe what the storage
 * still lacks, and a refused batch leaves them as they are. Commit waits longer after repeated
 * failures, while Flush tries at once and then syncs.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/Log.h"

#include <algorithm>

namespace {
// A function-local static is initialised at first use, so the pointer is ready even for code that
// runs during another file's static initialisation.
KeyValueStore*& CurrentStore() {
    static KeyValueStore* store = nullptr;
    return store;
}

bool IsInMemoryPath(const std::string& path) {
    return path.empty() || path == ":memory:";
}

// Null both for a removal, which has no value, and for a string. The result points into the
// argument and lives no longer than it.
const std::int32_t* IntOf(const std::optional<KeyValueStore::Value>& value) {
    return value ? std::get_if<std::int32_t>(&*value) : nullptr;
}
} // namespace

KeyValueStore::KeyValueStore(std::string filePath, std::vector<std::string> keysKeptHighest)
    : _filePath(std::move(filePath)), _keysKeptHighest(std::move(keysKeptHighest)) {
    if (!IsInMemoryPath(_filePath))
        _persistence = KeyValuePersistence::OpenFile(_filePath);
    ReadPersistence();
}

KeyValueStore::KeyValueStore(std::unique_ptr<KeyValuePersistence> persistence,
                             std::vector<std::string> keysKeptHighest)
    : _keysKeptHighest(std::move(keysKeptHighest)), _persistence(std::move(persistence)) {
    if (_persistence)
        _filePath = _persistence->Name();
    ReadPersistence();
}

KeyValueStore::~KeyValueStore() {
    // Unregistered first, so that Current falls back to the in-memory store instead of returning a
    // destroyed one.
    if (CurrentStore() == this)
        CurrentStore() = nullptr;
    Flush();
    if (_persistence && HasPendingChanges())
        Log::Error("[store] " + std::to_string(_pending.size() + (_pendingClear ? 1 : 0)) +
                   " changes never reached '" + _filePath + "': they are lost");
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    // get_if gives null for a key that holds a string, so the caller gets the default where
    // std::get would throw.
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    if (KeptHighest(key)) {
        auto it = _values.find(key);
        const auto* stored = it != _values.end() ? std::get_if<std::int32_t>(&it->second) : nullptr;
        // With 50 held, writes of 30 and 50 are dropped and 51 goes through. An absent key, or one
        // holding a string, takes any number.
        if (stored != nullptr && *stored >= value)
            return;
    }
    Write(key, Value(value));
}

std::string KeyValueStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    const auto* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Write(key, Value(value));
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    // The storage may hold an entry for a key that reads as absent (edited by hand): delete it
    // there too, so the removal is always handed over.
    _values.erase(key);
    Touch();
    _pending.insert_or_assign(key, std::nullopt);
    // Remembers the removal even when a new write replaces the pending entry. After DeleteKey and
    // SetInt to 10, PendingBatch sends 10 with Replace, so an old 90 in the storage cannot win
    // over it.
    _removedKeys.insert(key);
}

void KeyValueStore::Clear() {
    _values.clear();
    Touch();
    // A clear makes earlier changes pointless; only writes made after it stay pending, and the
    // batch applies them after the removal.
    _pending.clear();
    _removedKeys.clear();
    _pendingClear = true;
}

std::vector<std::pair<std::string, KeyValueStore::Value>> KeyValueStore::Entries() const {
    return {_values.begin(), _values.end()};
}

void KeyValueStore::Commit() {
    if (!_persistence)
        return;
    // Until the storage has been read, the commit goes on even with nothing pending, since
    // TryCommit is also what repeats a failed read.
    if (_read && !HasPendingChanges() && !_syncRequested)
        return;
    if (_skipCommits > 0) {
        --_skipCommits;
        return;
    }
    if (!TryCommit()) {
        // The wait doubles with each failure in a row: the lower bound lifts the first 0 * 2 to 1,
        // then come 2, 4 and so on up to the limit.
        _backOff = std::clamp(_backOff * 2, 1, MAX_SKIPPED_COMMITS);
        _skipCommits = _backOff;
        return;
    }
    _backOff = 0;
    // A request made while commits are skipped or refused stays set, so it is met after the first
    // attempt that succeeds.
    if (_syncRequested)
        Sync();
}

void KeyValueStore::Flush() {
    if (!_persistence)
        return;
    // Ends any wait so that the attempt happens now. A failed flush sets no new wait, so the next
    // Commit tries again straight away.
    _skipCommits = 0;
    if (TryCommit())
        Sync();
}

void KeyValueStore::Sync() {
    _syncRequested = false;
    // Everything committed was made durable by the last sync: another guarantees nothing new.
    if (!_unsyncedCommits)
        return;
    const std::string error = _persistence->Sync();
    // Stays true after a failure, so the next requested sync or flush tries again; the error is
    // logged once until a sync succeeds.
    _unsyncedCommits = !error.empty();
    if (!error.empty() && !_syncFailureReported)
        Log::Error("[store] cannot sync '" + _filePath + "': " + error +
                   "; what was committed survives a crash of the app, not yet a power loss");
    _syncFailureReported = !error.empty();
}

KeyValueStore& KeyValueStore::Current() {
    if (CurrentStore() != nullptr)
        return *CurrentStore();
    static KeyValueStore fallback("");
    return fallback;
}

void KeyValueStore::SetCurrent(KeyValueStore* store) {
    CurrentStore() = store;
}

void KeyValueStore::Write(const std::string& key, Value value) {
    auto it = _values.find(key);
    // An unchanged value needs no write (the best score is written on every beat).
    if (it != _values.end() && it->second == value)
        return;
    _values.insert_or_assign(key, value);
    Touch();
    // Replaces an earlier pending entry for the key, a removal included: writes of 1, 2 and 3
    // between two commits are handed over as 3 alone.
    _pending.insert_or_assign(key, std::move(value));
}

bool KeyValueStore::KeptHighest(const std::string& key) const {
    return std::find(_keysKeptHighest.begin(), _keysKeptHighest.end(), key) !=
           _keysKeptHighest.end();
}

bool KeyValueStore::ReadPersistence() {
    // A successful read happens once; merging a second time could put older stored values over
    // those already committed in memory.
    if (!_persistence || _read)
        return true;
    KeyValuePersistence::Loaded loaded;
    const std::string error = _persistence->Read(_keysKeptHighest, loaded);
    if (!error.empty()) {
        if (!_readFailureReported)
            Log::Error("[store] cannot read '" + _filePath + "': " + error +
                       "; keeping values in memory and trying again later");
        _readFailureReported = true;
        return false;
    }
    if (_readFailureReported)
        Log::Info("[store] read '" + _filePath + "' at last");
    _read = true;
    MergeRead(std::move(loaded));
    Touch();
    return true;
}

void KeyValueStore::MergeRead(KeyValuePersistence::Loaded loaded) {
    // The session may have written before the storage could be read: its changes win, except
    // that a key kept highest takes the higher of both.
    for (auto& [key, value] : loaded.stored) {
        if (_pendingClear)
            break;
        auto pending = _pending.find(key);
        // Pending removals are entries too, so a key deleted before the read does not come back
        // into memory.
        if (pending == _pending.end()) {
            _values.insert_or_assign(key, std::move(value));
            continue;
        }
        const auto* written = IntOf(pending->second);
        const auto* stored = std::get_if<std::int32_t>(&value);
        // With 90 stored and 40 written this session, memory takes 90 and the pending 40 is
        // dropped; with 120 written, the pending change stays.
        if (KeptHighest(key) && written != nullptr && stored != nullptr && *stored > *written) {
            _values.insert_or_assign(key, value);
            _pending.erase(pending);
        }
    }
    for (const auto& [key, value] : loaded.recovered) {
        // Comes after the stored entries so that SetInt compares with them: 70 recovered over 50
        // stored becomes a pending write, while 30 is ignored.
        if (const auto* number = std::get_if<std::int32_t>(&value); number && KeptHighest(key))
            SetInt(key, *number);
        else
            Write(key, value);
    }
}

bool KeyValueStore::TryCommit() {
    // The read comes before the pending check because merging can add changes or drop them.
    if (!ReadPersistence())
        return false;
    if (!HasPendingChanges())
        return true;
    const KeyValuePersistence::Batch batch = PendingBatch();
    const std::string error = _persistence->Commit(batch);
    if (!error.empty()) {
        ReportRefused(error);
        return false;
    }
    _unsyncedCommits = true;
    if (_refusing)
        Log::Info("[store] writes reach '" + _filePath + "' again");
    _refusing = false;
    // Forgetting what was reported lets a later run of refusals log its keys again.
    _reportedKeys.clear();
    _reportedClear = false;
    _pending.clear();
    _removedKeys.clear();
    _pendingClear = false;
    return true;
}

KeyValuePersistence::Batch KeyValueStore::PendingBatch() const {
    KeyValuePersistence::Batch batch;
    batch.removeAll = _pendingClear;
    batch.changes.reserve(_pending.size());
    for (const auto& [key, value] : _pending)
        // A key removed earlier in the batch starts afresh, whatever the file held.
        batch.changes.push_back({key, value,
                                 KeptHighest(key) && IntOf(value) && _removedKeys.count(key) == 0
                                     ? Merge::KeepHighest
                                     : Merge::Replace});
    return batch;
}

void KeyValueStore::ReportRefused(const std::string& reason) {
    _refusing = true;
    if (_pendingClear && !_reportedClear)
        Log::Error("[store] cannot clear '" + _filePath + "': " + reason +
                   "; the session goes on without its keys and tries again later");
    _reportedClear = _reportedClear || _pendingClear;
    for (const auto& [key, value] : _pending) {
        // insert reports false for a key already in the set, so a key refused on ten attempts in a
        // row is logged once.
        if (!_reportedKeys.insert(key).second)
            continue;
        Log::Error("[store] cannot " + std::string(value ? "write" : "delete") + " key '" + key +
                   "': " + reason + "; the session keeps the change and tries again later");
    }
}
