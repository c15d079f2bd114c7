/*
 * Answers platform requests without a window: it fits the logical screen to an optional fixed
 * area, records and logs opened URLs, and refuses captures with an error text.
 */
#include "engine/backends/headless/HeadlessBackend.h"

#include "engine/Log.h"
#include "engine/Screen.h"

void HeadlessBackend::FitScreen() {
    if (_area)
        Screen::FitTo(static_cast<float>(_area->width), static_cast<float>(_area->height));
}

bool HeadlessBackend::OpenUrl(const std::string& url) {
    _openedUrls.push_back(url);
    Log::Info("[platform] open " + url);
    return true;
}

bool HeadlessBackend::CaptureScreen(const std::string& path, std::string& error) {
    (void)path;
    error = "screenshots need the window; the headless runtime draws nothing";
    return false;
}
