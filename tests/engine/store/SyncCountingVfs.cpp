/*
 * Wraps SQLite's default file system so that syncs can be counted. The constructor copies the
 * default system, swaps in Open and registers the copy as the new default. Open then gives each
 * file a counter chosen from its open flags, and the method table forwards calls to the real file
 * behind it, bumping that counter on a sync. The counters belong to the process, not to the
 * object: constructing one zeroes them, and Take reads and zeroes them.
 */
#include "engine/store/SyncCountingVfs.h"

#include <stdexcept>

namespace {

SyncCountingVfs::Syncs syncsSeen;

// A counted file: the methods below, then the default file system's own file behind it.
struct CountedFile {
    // Must stay first: SQLite passes a pointer to this member, and the code casts it back to the
    // whole CountedFile.
    sqlite3_file base;
    sqlite3_file* real;
    // Null for a file whose syncs are not counted.
    int* syncs;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<CountedFile*>(file)->real;
}

// The entries are positional, in the order of SQLite's struct. Version 3 tells SQLite that the
// shared memory and fetch methods are present.
const sqlite3_io_methods COUNTED_METHODS = {
    3,
    [](sqlite3_file* f) {
        const int rc = Real(f)->pMethods->xClose(Real(f));
        f->pMethods = nullptr;
        return rc;
    },
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
    },
    [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
    [](sqlite3_file* f, int flags) {
        // Counted before the real call, so a sync that fails counts too.
        if (int* syncs = reinterpret_cast<CountedFile*>(f)->syncs)
            ++*syncs;
        return Real(f)->pMethods->xSync(Real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
    [](sqlite3_file* f, int* reserved) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), reserved);
    },
    [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** memory) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, memory);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** pages) {
        return Real(f)->pMethods->xFetch(Real(f), offset, amount, pages);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* pages) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, pages);
    },
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    auto* counted = reinterpret_cast<CountedFile*>(file);
    counted->base.pMethods = nullptr;
    // The real file object lives directly behind the header, in the extra bytes the constructor
    // asks for through szOsFile.
    counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
    counted->syncs = (flags & SQLITE_OPEN_MAIN_DB) != 0 ? &syncsSeen.file
                     : (flags & SQLITE_OPEN_WAL) != 0   ? &syncsSeen.journal
                                                        : nullptr;
    // The real system gets its own object rather than `vfs`, whose pAppData has been replaced.
    const int rc = real->xOpen(real, name, counted->real, flags, outFlags);
    // Tests the methods, not `rc`: SQLite closes a file whose methods are set even after a failed
    // open, and the real file then needs that close passed on.
    if (counted->real->pMethods != nullptr) {
        if (counted->real->pMethods->iVersion < COUNTED_METHODS.iVersion)
            throw std::logic_error("the default SQLite file system is older than expected");
        counted->base.pMethods = &COUNTED_METHODS;
    }
    return rc;
}

} // namespace

SyncCountingVfs::SyncCountingVfs() {
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    _vfs = *real;
    _vfs.zName = "sync-counting";
    _vfs.pNext = nullptr;
    // SQLite allocates this many bytes per file, so it must cover both the header and the real
    // file.
    _vfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + real->szOsFile;
    _vfs.pAppData = real;
    _vfs.xOpen = Open;
    sqlite3_vfs_register(&_vfs, 1);
    syncsSeen = {};
}

SyncCountingVfs::~SyncCountingVfs() {
    // SQLite keeps a pointer to `_vfs` in each connection using it, so those connections must be
    // closed before this object goes.
    sqlite3_vfs_unregister(&_vfs);
}

SyncCountingVfs::Syncs SyncCountingVfs::Take() {
    const Syncs taken = syncsSeen;
    syncsSeen = {};
    return taken;
}
