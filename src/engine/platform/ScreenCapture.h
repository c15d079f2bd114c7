#pragma once

#include <string>

class ScreenCapture {
public:
    // Writes the last presented frame to a PNG; logs and returns false where the backend
    // cannot (headless).
    static bool CaptureScreenshot(const std::string& path);
};
