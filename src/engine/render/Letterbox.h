#pragma once

#include "base/Rgba.h"
#include "base/Vec2.h"

// Where the logical screen sits inside a window or a canvas: scaled uniformly to fit the
// drawable, centred, with bars on the two spare sides. Window points (y down; CSS pixels in the
// browser) and drawable pixels (y down) differ by the high-DPI factor; the logical screen has
// its origin at the bottom-left and y up. Every backend converts through this one class.
class Letterbox {
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    Letterbox() = default;
    Letterbox(int logicalWidth, int logicalHeight, float windowWidth, float windowHeight,
              int pixelWidth, int pixelHeight);

    // Drawable pixels per logical pixel.
    float Scale() const { return _scale; }
    // The logical screen's area in drawable pixels.
    const Rect& Viewport() const { return _viewport; }
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    float WindowWidth() const { return static_cast<float>(_pixelWidth) / _pointToPixelX; }
    float WindowHeight() const { return static_cast<float>(_pixelHeight) / _pointToPixelY; }
    // Drawable pixels per window point across.
    float PointToPixel() const { return _pointToPixelX; }
    // True when the viewport, rounded to whole pixels, leaves part of the drawable uncovered.
    bool HasBars() const;
    // What the uncovered part shows: the background, darkened, so the play area reads as a
    // phone's screen on a wide monitor; the background itself when there are no bars.
    Rgba BarColour(Rgba background) const;

    // A window point (mouse, or a finger's normalised position times the window size) to
    // logical screen pixels; points in the bars map outside [0, width] × [0, height].
    Vec2 WindowToLogical(float windowX, float windowY) const;
    Vec2 LogicalToWindow(Vec2 logical) const;
    // Logical screen pixels (y up) to drawable pixels (y down).
    Vec2 LogicalToPixel(Vec2 logical) const;
    // A logical rectangle given by its bottom-left corner (y up) in drawable pixels, (x, y) its
    // top-left corner.
    Rect LogicalToPixel(float left, float bottom, float width, float height) const;

    static constexpr float BAR_SHADE = 0.55f;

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
