/*
 * Finds the running executable through /proc, then replaces the process with a sibling program
 * from the same folder.
 */
#include "app/WindowProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

int WindowProgram::Exec(const char* name, char** argv) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::cerr << "blockpuzzle: cannot find this program's folder: " << error.message() << "\n";
        return 1;
    }
    // The link gives the real file's path: /opt/game/blockpuzzle with the name "viewer" becomes
    // /opt/game/viewer, whatever the working directory.
    const std::string program = (self.parent_path() / name).string();
    // argv[0] names the program that runs, as a shell would have it.
    argv[0] = const_cast<char*>(program.c_str());
    ::execv(program.c_str(), argv);
    std::cerr << "blockpuzzle: cannot start the window program " << program << ": "
              << std::strerror(errno) << " (--headless runs without it)\n";
    return 1;
}
