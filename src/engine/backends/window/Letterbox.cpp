/*
 * Works out once, in the constructor, how the logical screen is scaled and centred, then converts
 * points with those numbers. Window points reach logical ones through drawable pixels, and
 * LogicalToWindow takes the same path back.
 */
#include "engine/backends/window/Letterbox.h"

#include <algorithm>

namespace {
// Sizes of zero or less count as 1, which keeps the divisors here, _scale among them, above zero.
int AtLeastOne(int value) {
    return value > 0 ? value : 1;
}
} // namespace

Letterbox::Letterbox(int logicalWidth, int logicalHeight, int windowWidth, int windowHeight,
                     int pixelWidth, int pixelHeight)
    : _logicalWidth(AtLeastOne(logicalWidth)), _logicalHeight(AtLeastOne(logicalHeight)),
      _pixelWidth(AtLeastOne(pixelWidth)), _pixelHeight(AtLeastOne(pixelHeight)) {
    _pointToPixelX = static_cast<float>(_pixelWidth) / static_cast<float>(AtLeastOne(windowWidth));
    _pointToPixelY =
        static_cast<float>(_pixelHeight) / static_cast<float>(AtLeastOne(windowHeight));
    // The tighter side wins: 800 by 600 in 1920 by 1080 pixels gives min(2.4, 1.8) = 1.8, a
    // viewport 1440 wide and bars of 240 at left and right.
    _scale = std::min(static_cast<float>(_pixelWidth) / static_cast<float>(_logicalWidth),
                      static_cast<float>(_pixelHeight) / static_cast<float>(_logicalHeight));
    _viewport.width = _scale * static_cast<float>(_logicalWidth);
    _viewport.height = _scale * static_cast<float>(_logicalHeight);
    _viewport.x = (static_cast<float>(_pixelWidth) - _viewport.width) * 0.5f;
    _viewport.y = (static_cast<float>(_pixelHeight) - _viewport.height) * 0.5f;
}

Vec2 Letterbox::WindowToLogical(float windowX, float windowY) const {
    const float pixelX = windowX * _pointToPixelX;
    const float pixelY = windowY * _pointToPixelY;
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
