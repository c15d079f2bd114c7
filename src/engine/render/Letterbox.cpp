/*
 * Works out the scale, the viewport and the window-to-pixel factors once in the constructor; the
 * conversions then only apply them. Window points and logical points meet in drawable pixels, and
 * the y axis is flipped on the step between drawable and logical.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace {
// Sizes of zero or less become 1, so the ratios built from them never divide by zero.
int AtLeastOne(int value) {
    return value > 0 ? value : 1;
}
float AtLeastOne(float value) {
    return value > 0 ? value : 1.0f;
}
} // namespace

Letterbox::Letterbox(int logicalWidth, int logicalHeight, float windowWidth, float windowHeight,
                     int pixelWidth, int pixelHeight)
    : _logicalWidth(AtLeastOne(logicalWidth)), _logicalHeight(AtLeastOne(logicalHeight)),
      _pixelWidth(AtLeastOne(pixelWidth)), _pixelHeight(AtLeastOne(pixelHeight)) {
    _pointToPixelX = static_cast<float>(_pixelWidth) / AtLeastOne(windowWidth);
    _pointToPixelY = static_cast<float>(_pixelHeight) / AtLeastOne(windowHeight);
    // The smaller ratio lets both sides fit. A 1000 x 2000 logical screen in a 1920 x 1000
    // drawable gets min(1.92, 0.5) = 0.5, so the viewport is 500 x 1000 with bars 710 pixels wide
    // at the left and right.
    _scale = std::min(static_cast<float>(_pixelWidth) / static_cast<float>(_logicalWidth),
                      static_cast<float>(_pixelHeight) / static_cast<float>(_logicalHeight));
    _viewport.width = _scale * static_cast<float>(_logicalWidth);
    _viewport.height = _scale * static_cast<float>(_logicalHeight);
    _viewport.x = (static_cast<float>(_pixelWidth) - _viewport.width) * 0.5f;
    _viewport.y = (static_cast<float>(_pixelHeight) - _viewport.height) * 0.5f;
}

bool Letterbox::HasBars() const {
    // Rounding keeps a tiny float error in the viewport from counting as a bar.
    return std::lround(_viewport.x) > 0 || std::lround(_viewport.y) > 0 ||
           std::lround(_viewport.width) < _pixelWidth ||
           std::lround(_viewport.height) < _pixelHeight;
}

Rgba Letterbox::BarColour(Rgba background) const {
    if (!HasBars())
        return background;
    return Rgba{background.r * BAR_SHADE, background.g * BAR_SHADE, background.b * BAR_SHADE,
                background.a};
}

Vec2 Letterbox::WindowToLogical(float windowX, float windowY) const {
    const float pixelX = windowX * _pointToPixelX;
    const float pixelY = windowY * _pointToPixelY;
    // With that 0.5 scale and 710 offset, pixel (960, 250) becomes x = 250 / 0.5 = 500 and y =
    // 2000 - 250 / 0.5 = 1500.
    return Vec2{(pixelX - _viewport.x) / _scale,
                static_cast<float>(_logicalHeight) - (pixelY - _viewport.y) / _scale};
}

Vec2 Letterbox::LogicalToWindow(Vec2 logical) const {
    const Vec2 pixel = LogicalToPixel(logical);
    return Vec2{pixel.x / _pointToPixelX, pixel.y / _pointToPixelY};
}

Vec2 Letterbox::LogicalToPixel(Vec2 logical) const {
    return Vec2{_viewport.x + logical.x * _scale,
                _viewport.y + (static_cast<float>(_logicalHeight) - logical.y) * _scale};
}

Letterbox::Rect Letterbox::LogicalToPixel(float left, float bottom, float width,
                                          float height) const {
    // The flip turns the logical top edge, bottom + height, into the smallest pixel y, so that
    // corner is the rectangle's origin.
    const Vec2 topLeft = LogicalToPixel(Vec2{left, bottom + height});
    return Rect{topLeft.x, topLeft.y, width * _scale, height * _scale};
}
