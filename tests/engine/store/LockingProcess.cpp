/*
 * Forks a child that opens the database, takes the lock and sends one byte back over a pipe, so
 * the constructor returns only once the outcome is known. A second pipe keeps the child alive
 * until Release closes the parent's end.
 */
#include "engine/store/LockingProcess.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

LockingProcess::LockingProcess(const std::string& path) {
    int ready[2], hold[2];
    if (::pipe(ready) != 0 || ::pipe(hold) != 0)
        return;
    _pid = ::fork();
    // The child drops its own copy of the write end, or its read below would never see end of
    // file.
    if (_pid == 0) {
        ::close(hold[1]);
        ::close(ready[0]);
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db,
                              "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                              "CREATE TABLE IF NOT EXISTS held(x); INSERT INTO held VALUES(1)",
                              nullptr, nullptr, nullptr);
        const char answer = rc == SQLITE_OK ? 'y' : 'n';
        [[maybe_unused]] auto written = ::write(ready[1], &answer, 1);
        char byte = 0;
        // Until the parent closes its end (or dies).
        [[maybe_unused]] auto got = ::read(hold[0], &byte, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    _release = hold[1];
    char answer = 'n';
    const bool held = _pid > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
    // A child that answered 'n' is still waiting on the pipe, so it is let go and reaped here.
    if (!held)
        Release();
}

LockingProcess::~LockingProcess() {
    Release();
}

void LockingProcess::Release() {
    // Close before waiting: the child exits only at end of file, so waitpid first would block
    // forever.
    if (_release >= 0)
        ::close(_release);
    _release = -1;
    int status = 0;
    if (_pid > 0)
        ::waitpid(_pid, &status, 0);
    _pid = -1;
}
