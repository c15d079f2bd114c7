#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes 8-bit RGB or RGBA pictures as PNG files (zlib-compressed, no filtering), for
// screenshots and the icons the build draws.
class PngFile {
public:
    enum class Channels { Rgb = 3, Rgba = 4 };

    // `pixels` holds `height` rows of `width` pixels, the top row first, each row `pitch`
    // bytes apart. False with the reason in `error` when the file cannot be written.
    static bool Write(const std::string& path, int width, int height, Channels channels,
                      const uint8_t* pixels, size_t pitch, std::string& error);
};
