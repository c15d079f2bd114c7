#include "engine/render/Texture.h"

#include "engine/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace {
uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Texture::Texture(int width, int height, std::string name)
    : _width(width), _height(height), _name(std::move(name)) {
    if (width <= 0 || height <= 0)
        throw ArgumentException("A texture needs a positive width and height");
    _pixels.assign(static_cast<size_t>(width) * height * 4, 0);
}

Rgba Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const size_t i = (static_cast<size_t>(y) * _width + x) * 4;
    return Rgba{_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f,
                _pixels[i + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Rgba color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    const size_t i = (static_cast<size_t>(y) * _width + x) * 4;
    _pixels[i] = ToByte(color.r);
    _pixels[i + 1] = ToByte(color.g);
    _pixels[i + 2] = ToByte(color.b);
    _pixels[i + 3] = ToByte(color.a);
}

void Texture::Fill(Rgba color) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            SetPixel(x, y, color);
    Apply();
}
