#pragma once

#include <string>
#include <sys/types.h>

// A child process that holds an SQLite file in exclusive locking mode, inside a write
// transaction, as another program might: nobody else can read or write the file until Release.
class LockingProcess {
public:
    explicit LockingProcess(const std::string& path);
    ~LockingProcess();
    LockingProcess(const LockingProcess&) = delete;
    LockingProcess& operator=(const LockingProcess&) = delete;

    // Whether the child holds the lock.
    bool Holding() const { return _pid > 0; }
    void Release();

private:
    pid_t _pid = -1;
    int _release = -1;
};
