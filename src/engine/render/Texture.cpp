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
    : Texture(width, height, std::move(name), nullptr) {
    _pixels.assign(static_cast<size_t>(_width) * _height * 4, 0);
}

Texture::Texture(int width, int height, std::string name, Painter paint)
    : _width(width), _height(height), _name(std::move(name)), _paint(std::move(paint)) {
    if (width <= 0 || height <= 0)
        throw ArgumentException("A texture needs a positive width and height");
}

void Texture::RunPainter() const {
    // Taken out first: the painter's own SetPixel calls find the texture painted.
    const Painter paint = std::move(_paint);
    _paint = nullptr;
    _pixels.assign(static_cast<size_t>(_width) * _height * 4, 0);
    // The painter sees the texture as its maker did; painting is not a change backends upload
    // twice, so the version stays what the first look at it read.
    const uint64_t version = _version;
    paint(const_cast<Texture&>(*this));
    _version = version;
}

Rgba Texture::GetPixel(int x, int y) const {
    Paint();
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const size_t i = (static_cast<size_t>(y) * _width + x) * 4;
    return Rgba{_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f,
                _pixels[i + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Rgba color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    Paint();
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
