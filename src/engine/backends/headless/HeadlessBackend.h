#pragma once

#include "engine/Backend.h"

#include <optional>
#include <string>
#include <vector>

// No window, no sound: input comes from the caller, frames are not drawn, and every request to
// the platform is remembered for tests.
class HeadlessBackend : public Backend {
public:
    struct Area {
        int width = 0;
        int height = 0;
    };

    HeadlessBackend() = default;
    // Shown as a window of this size would show it: every scene fits the logical screen to it.
    explicit HeadlessBackend(Area area) : _area(area) {}

    // Without an area the logical screen keeps the size it has (the default one).
    void FitScreen() override;
    bool OpenUrl(const std::string& url) override;
    bool CaptureScreen(const std::string& path, std::string& error) override;

    void Vibrate(int milliseconds) override { _vibrations.push_back(milliseconds); }

    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }
    // The length of every buzz asked for, in order.
    const std::vector<int>& Vibrations() const { return _vibrations; }

private:
    std::optional<Area> _area;
    std::vector<std::string> _openedUrls;
    std::vector<int> _vibrations;
};
