#include "app/App.h"
#include "app/AppOptions.h"
#include "app/Driver.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/backends/headless/HeadlessBackend.h"

#include <fstream>
#include <iostream>

namespace {
int RunHeadless(const AppOptions& options) {
    std::ifstream script;
    if (!options.scriptPath.empty()) {
        script.open(options.scriptPath);
        if (!script) {
            std::cerr << "blockpuzzle: cannot read the script " << options.scriptPath << "\n";
            return 2;
        }
    }
    HeadlessBackend backend;
    Runtime::Options runtimeOptions;
    runtimeOptions.seed = options.seed;
    runtimeOptions.dataDir = options.dataDir;
    runtimeOptions.fps = options.fps;
    Runtime runtime(runtimeOptions, &backend);
    App::RegisterScenes(runtime.GetWorld());
    App::Boot(runtime.GetWorld());
    Driver driver(runtime, std::cout);
    App::ExtendDriver(driver);
    driver.Run(options.scriptPath.empty() ? std::cin : script);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "blockpuzzle: " << error << "\n" << AppOptions::Usage() << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << AppOptions::Usage() << "\n";
        return 0;
    }
    return RunHeadless(*options);
}
