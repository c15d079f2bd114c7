/*
 * Turns the command line into one run of the game and its exit status: 2 for bad options or a
 * script that can't be read, 1 for missing assets, 0 for a normal end. Build macros decide whether
 * a windowed run happens in this process, is handed to another program, or isn't available.
 */
#include "app/App.h"
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/backends/headless/HeadlessBackend.h"

#ifdef BP_HAVE_WINDOW
#include "app/window/WindowFrontEnd.h"
#elif defined(BP_WINDOW_PROGRAM)
#include "app/WindowProgram.h"
#endif

#include <fstream>
#include <iostream>

namespace {
int RunHeadless(const AppOptions& options) {
    std::ifstream script;
    std::string error;
    // Opened before the game is created, so a bad path ends the run before anything starts.
    if (!options.OpenScript(script, error)) {
        std::cerr << "blockpuzzle: " << error << "\n";
        return 2;
    }
    // With --window the game lays itself out as a window of that size would show it; the
    // driver's world coordinates stay those of the board.
    HeadlessBackend backend =
        options.windowWidth && options.windowHeight
            ? HeadlessBackend(HeadlessBackend::Area{*options.windowWidth, *options.windowHeight})
            : HeadlessBackend();
    // The session keeps a reference to the backend, so the backend must be declared first and
    // destroyed last.
    GameSession session(options.ToRuntimeOptions(), backend, std::cout);
    session.GetDriver().Run(options.scriptPath.empty() ? std::cin : script);
    // Checked after the run, so a read failure gives status 2 even though earlier commands have
    // already printed their answers.
    if (!options.ScriptReadToTheEnd(script, error)) {
        std::cerr << "blockpuzzle: " << error << "\n";
        return 2;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "blockpuzzle: " << error << " (blockpuzzle --help lists the options)\n";
        return 2;
    }
    // Help and version are answered before the asset check, so they work without the assets.
    if (options->request == AppOptions::Request::Help) {
        std::cout << AppOptions::Help();
        return 0;
    }
    if (options->request == AppOptions::Request::Version) {
        std::cout << AppOptions::VersionText() << "\n";
        return 0;
    }
#if defined(BP_WINDOW_PROGRAM) && !defined(BP_HAVE_WINDOW)
    // The window program looks for the assets itself, as its first step.
    if (!options->headless)
        return WindowProgram::Exec(BP_WINDOW_PROGRAM, argv);
#endif
    if (App::FindAssets().empty()) {
        std::cerr << "blockpuzzle: the game's assets are neither beside the program nor in "
                  << App::INSTALLED_ASSETS << " from it\n";
        return 1;
    }
#ifdef BP_HAVE_WINDOW
    if (!options->headless)
        return WindowFrontEnd::Run(*options);
#endif
    // Reached with --headless, and also without it in a build that defines neither window macro.
    return RunHeadless(*options);
}
