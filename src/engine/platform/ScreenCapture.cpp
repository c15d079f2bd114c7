/*
 * Hands the capture to the running world's backend and turns a failure, or the lack of a world,
 * into a log line and false.
 */
#include "engine/platform/ScreenCapture.h"

#include "engine/Log.h"
#include "engine/World.h"

bool ScreenCapture::CaptureScreenshot(const std::string& path) {
    std::string error;
    World* world = World::CurrentOrNull();
    if (!world) {
        Log::Error("[capture] no world is running");
        return false;
    }
    if (!world->GetBackend().CaptureScreen(path, error)) {
        Log::Error("[capture] " + path + ": " + error);
        return false;
    }
    return true;
}
