#pragma once

// The desktop window is a program of its own beside `blockpuzzle`, so that a headless run
// (the driver, tests, bots) loads no window, audio, image or font library: `blockpuzzle`
// hands every windowed run over to it, in the same process.
class WindowProgram {
public:
    // Replaces this process with the window program named `name` in this program's folder,
    // given the same arguments. Returns only when that fails, with one line on standard error
    // and the exit status to end with.
    static int Exec(const char* name, char** argv);
};
