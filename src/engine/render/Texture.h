#pragma once

#include "base/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

// An RGBA picture made at run time. Backends upload it when `Version` has changed.
class Texture {
public:
    Texture(int width, int height, std::string name = "");

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }

    Rgba GetPixel(int x, int y) const;
    // Row 0 is the bottom row, as in world space.
    void SetPixel(int x, int y, Rgba color);
    void Fill(Rgba color);
    // Straight (not premultiplied) 8-bit RGBA, bottom row first.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    uint64_t Version() const { return _version; }
    // Call after a batch of SetPixel to let backends pick the change up.
    void Apply() { ++_version; }

    bool smoothFiltering = true;

private:
    int _width;
    int _height;
    std::string _name;
    std::vector<uint8_t> _pixels;
    uint64_t _version = 1;
};
