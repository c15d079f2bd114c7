#pragma once

// The logical screen in pixels. It takes the shape of the window or canvas when each scene is
// built (FitTo, through Backend::FitScreen) and keeps it until the next scene load, so a resize
// in between letterboxes. The headless runtime keeps the 9:16 default unless told otherwise.
class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static void SetSize(int width, int height);
    // Takes the shape of an area of width × height (any unit), its height / width held to
    // [MIN_ASPECT, MAX_ASPECT]: the smallest size at that shape that covers the default size,
    // so a logical pixel is the same size on screen at every shape that fits the same width or
    // height. A degenerate area keeps the default size.
    static void FitTo(float width, float height);

    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
    // Height / width: a 16:9 landscape window at the wide end, a 9:22 phone at the tall end;
    // beyond them the picture is letterboxed.
    static constexpr float MIN_ASPECT = 9.0f / 16.0f;
    static constexpr float MAX_ASPECT = 22.0f / 9.0f;
};
