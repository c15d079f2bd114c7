/*
 * Loads a PNG through SDL_image and converts it to four bytes a pixel, so tests can read colours
 * whatever the file's format was.
 */
#pragma once

#include "engine/backends/window/SdlDeleter.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <string>

struct Rgb {
    int r = 0, g = 0, b = 0;

    int DistanceTo(Rgb other) const {
        return std::abs(r - other.r) + std::abs(g - other.g) + std::abs(b - other.b);
    }
};

// A PNG read back for pixel checks; y counts from the top, as in the file.
class PngPicture {
public:
    explicit PngPicture(const std::string& path) {
        SdlSurfacePtr loaded(IMG_Load(path.c_str()));
        if (loaded)
            _surface.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    // Must be checked first where loading may fail: the accessors below dereference the surface.
    bool Valid() const { return static_cast<bool>(_surface); }
    int Width() const { return _surface->w; }
    int Height() const { return _surface->h; }
    Rgb At(int x, int y) const {
        // Rows are pitch bytes apart, which may exceed width × 4.
        const auto* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
        return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    }

private:
    SdlSurfacePtr _surface;
};
