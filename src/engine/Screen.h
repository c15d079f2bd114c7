#pragma once

// The logical screen in pixels. The window keeps it at its 9:16 size and letterboxes; the
// headless runtime uses the same default.
class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static void SetSize(int width, int height);

    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
};
