/*
 * Mounts a tmpfs of a chosen size on a fresh temporary directory and unmounts and deletes it on
 * destruction. Between the two, a filler file can use up the space and a remount can switch
 * writing off and on.
 */
#include "engine/store/SmallFileSystem.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
const char* FILLER = "/filler";
}

SmallFileSystem::SmallFileSystem(int kilobytes) : _kilobytes(kilobytes) {
    // The process id separates test processes running side by side, and the counter separates
    // instances within one process.
    static std::atomic<int> counter{0};
    _path = (fs::temp_directory_path() /
             ("bp-small-fs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
                .string();
    std::error_code ec;
    fs::create_directories(_path, ec);
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
    _mounted = ::mount("tmpfs", _path.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    // A lazy detach succeeds even while files on the mount are open. It comes first because a
    // mount point cannot be removed.
    if (_mounted)
        ::umount2(_path.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(_path, ec);
}

void SmallFileSystem::Fill() {
    const int fd = ::open((_path + FILLER).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    const std::vector<char> block(4096, 'f');
    // A short write still counts as progress; only an error or zero ends the loop.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // The last partial page too, byte by byte.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

void SmallFileSystem::Free() {
    ::unlink((_path + FILLER).c_str());
}

bool SmallFileSystem::SetReadOnly(bool readOnly) {
    const std::string options = "size=" + std::to_string(_kilobytes) + "k";
    return ::mount("tmpfs", _path.c_str(), "tmpfs",
                   readOnly ? MS_REMOUNT | MS_RDONLY : static_cast<unsigned long>(MS_REMOUNT),
                   options.c_str()) == 0;
}
