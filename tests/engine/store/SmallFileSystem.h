#pragma once

#include <string>

// A small tmpfs of its own for tests of a full disk and a read-only folder. Mounting needs the
// right to mount (root in CI); without it Mounted() is false and the test skips.
class SmallFileSystem {
public:
    explicit SmallFileSystem(int kilobytes = 512);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return _mounted; }
    const std::string& Path() const { return _path; }

    // Fills every free byte with a filler file; Free removes it again.
    void Fill();
    void Free();
    // Remounts read-only or read-write; true on success.
    bool SetReadOnly(bool readOnly);

private:
    std::string _path;
    int _kilobytes = 0;
    bool _mounted = false;
};
