#pragma once

#include "base/Rgba.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// An RGBA picture made at run time. Backends upload it when `Version` has changed.
//
// A texture made with a painter is painted at the first look at its pixels or its version (a
// backend drawing it, GetPixel, SetPixel, Fill): a picture nobody draws, as in a headless run,
// costs neither the painting nor the memory of its pixels. Its size is known from the start.
class Texture {
public:
    using Painter = std::function<void(Texture&)>;

    // Starts fully transparent.
    Texture(int width, int height, std::string name = "");
    // `paint` runs once, on the fully transparent texture, before its pixels are first used.
    Texture(int width, int height, std::string name, Painter paint);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }

    Rgba GetPixel(int x, int y) const;
    // Row 0 is the bottom row, as in world space.
    void SetPixel(int x, int y, Rgba color);
    void Fill(Rgba color);
    // Straight (not premultiplied) 8-bit RGBA, bottom row first.
    const std::vector<uint8_t>& Pixels() const {
        Paint();
        return _pixels;
    }
    uint64_t Version() const {
        Paint();
        return _version;
    }
    // Call after a batch of SetPixel to let backends pick the change up.
    void Apply() { ++_version; }
    // Whether the pixels exist yet (false while a painter still waits to run).
    bool Painted() const { return !_paint; }

    bool smoothFiltering = true;

private:
    void Paint() const {
        if (_paint)
            RunPainter();
    }
    void RunPainter() const;

    int _width;
    int _height;
    std::string _name;
    // Painting is part of reading the picture, so the const readers run it.
    mutable Painter _paint;
    mutable std::vector<uint8_t> _pixels;
    mutable uint64_t _version = 1;
};
