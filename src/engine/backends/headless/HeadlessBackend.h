#pragma once

#include "engine/Backend.h"

#include <string>
#include <vector>

// No window, no sound: input comes from the caller, frames are not drawn, and every request to
// the platform is remembered for tests.
class HeadlessBackend : public Backend {
public:
    bool OpenUrl(const std::string& url) override;
    bool CaptureScreen(const std::string& path, std::string& error) override;

    void Vibrate(int milliseconds) override { _vibrations.push_back(milliseconds); }

    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }
    // The length of every buzz asked for, in order.
    const std::vector<int>& Vibrations() const { return _vibrations; }

private:
    std::vector<std::string> _openedUrls;
    std::vector<int> _vibrations;
};
