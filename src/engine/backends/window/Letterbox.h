#pragma once

#include "base/Vec2.h"

// Where the logical screen sits inside a window: scaled uniformly to fit the drawable, centred,
// with bars on the two spare sides. Window points (y down) and drawable pixels (y down) differ
// by the high-DPI factor; the logical screen has its origin at the bottom-left and y up.
class Letterbox {
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    Letterbox() = default;
    Letterbox(int logicalWidth, int logicalHeight, int windowWidth, int windowHeight,
              int pixelWidth, int pixelHeight);

    // Drawable pixels per logical pixel.
    float Scale() const { return _scale; }
    // The logical screen's area in drawable pixels.
    const Rect& Viewport() const { return _viewport; }
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }

    // A window point (mouse, or a finger's normalised position times the window size) to
    // logical screen pixels; points in the bars map outside [0, width] × [0, height].
    Vec2 WindowToLogical(float windowX, float windowY) const;
    Vec2 LogicalToWindow(Vec2 logical) const;
    // Logical screen pixels (y up) to drawable pixels (y down).
    Vec2 LogicalToPixel(Vec2 logical) const;

private:
    int _logicalWidth = 1;
    int _logicalHeight = 1;
    int _pixelWidth = 1;
    int _pixelHeight = 1;
    float _pointToPixelX = 1;
    float _pointToPixelY = 1;
    float _scale = 1;
    Rect _viewport{0, 0, 1, 1};
};
