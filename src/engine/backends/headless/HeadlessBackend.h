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

    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }

private:
    std::vector<std::string> _openedUrls;
};
