#pragma once

struct AppOptions;

// The game in a desktop window: played in real time, or stepped by a driver script
// (`--script`) with the window's own pointer events, `screenshot`, `perf` and the state field
// "view".
class WindowFrontEnd {
public:
    // Returns the process's exit status.
    static int Run(const AppOptions& options);
};
