/*
 * Builds the whole PNG in memory, then writes it to disk in one go. The rows are copied into a raw
 * buffer, compressed into a single IDAT chunk and placed between the header and end chunks, all
 * three framed by the same helper. Bad arguments and a failed compression return before the path
 * is opened, so a file already there is left as it was in those cases.
 */
#include "engine/platform/PngFile.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace {
// Most significant byte first, as PNG stores its integers: 640 (0x280) goes out as 0, 0, 2, 128.
void PutWord(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// Length, type, data and the CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutWord(out, static_cast<uint32_t>(data.size()));
    // Taken after the length word, because the CRC must not cover the length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutWord(out, static_cast<uint32_t>(crc));
}
} // namespace

bool PngFile::Write(const std::string& path, int width, int height, Channels channels,
                    const uint8_t* pixels, size_t pitch, std::string& error) {
    if (width <= 0 || height <= 0 || !pixels) {
        error = "a picture without pixels";
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // Each row starts with its filter type, 0: none.
    std::vector<uint8_t> raw;
    // The extra byte is the row's filter type: 100 RGB pixels take 301 bytes.
    raw.reserve((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // Stepping by pitch but copying only rowBytes drops any padding between rows.
        const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        raw.insert(raw.end(), row, row + rowBytes);
    }
    // The bound is the worst case; compress2 replaces packedSize with the real length, to which
    // the buffer is then cut.
    uLongf packedSize = compressBound(raw.size());
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), raw.size(), Z_BEST_COMPRESSION) != Z_OK) {
        error = "cannot compress the picture";
        return false;
    }
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    PutWord(header, static_cast<uint32_t>(width));
    PutWord(header, static_cast<uint32_t>(height));
    // 8 bits a channel; colour type 2 (RGB) or 6 (RGBA); deflate; no filter set; not interlaced.
    header.insert(header.end(),
                  {8, static_cast<uint8_t>(channels == Channels::Rgb ? 2 : 6), 0, 0, 0});
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    // Closing flushes buffered bytes, so a write that fails only now is still caught by the test
    // below.
    if (out)
        out.close();
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
