#include "engine/platform/PngFile.h"
#include "engine/render/Texture.h"
#include "game/shapes/Colors.h"
#include "game/shapes/PieceSpriteFactory.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

// Draws the app's icon with the game's piece art at the build: `blockpuzzle-icons FOLDER
// SIZE...` writes FOLDER/icon-SIZE.png for each size, for the desktop's icon theme and the
// browser's app icons.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: blockpuzzle-icons FOLDER SIZE...\n";
        return 2;
    }
    try {
        const auto colors = Colors::Default();
        const std::vector<Rgba> palette(colors->begin(), colors->end());
        for (int i = 2; i < argc; ++i) {
            const int size = std::stoi(argv[i]);
            const auto icon = PieceSpriteFactory::CreateAppIcon(palette, size);
            // The texture keeps its bottom row first; a PNG starts at the top.
            std::vector<uint8_t> rows(icon->Pixels().size());
            const size_t pitch = static_cast<size_t>(size) * 4;
            for (int y = 0; y < size; ++y)
                std::copy_n(icon->Pixels().begin() + static_cast<std::ptrdiff_t>(y * pitch), pitch,
                            rows.begin() + static_cast<std::ptrdiff_t>((size - 1 - y) * pitch));
            std::string error;
            const std::string path = std::string(argv[1]) + "/icon-" + argv[i] + ".png";
            if (!PngFile::Write(path, size, size, PngFile::Channels::Rgba, rows.data(), pitch,
                                error)) {
                std::cerr << "blockpuzzle-icons: " << error << "\n";
                return 1;
            }
        }
    } catch (const std::exception& failure) {
        std::cerr << "blockpuzzle-icons: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
