#pragma once

#include <sqlite3.h>

// While it lives, every SQLite connection opened without naming a file system goes through
// this one, which passes everything to the default one and counts the syncs of store files and
// of their WAL journals (a journal's sync includes the folder's the first time).
class SyncCountingVfs {
public:
    struct Syncs {
        int file = 0;
        int journal = 0;
        int Total() const { return file + journal; }
    };

    SyncCountingVfs();
    ~SyncCountingVfs();
    SyncCountingVfs(const SyncCountingVfs&) = delete;
    SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

    // The syncs since the last call.
    Syncs Take();

private:
    sqlite3_vfs _vfs{};
};
