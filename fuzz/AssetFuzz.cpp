// The data assets: the shape table, the settings and the piece sprites. The first byte picks
// the asset, the rest is its JSON text. Every failure must be the asset error; what loads
// must hold up in use (the table draws shapes that fit the board and a tray slot, the pacing draws
// a count).
#include "engine/Random.h"
#include "engine/assets/AssetException.h"
#include "engine/assets/Assets.h"
#include "game/shapes/Colors.h"
#include "game/shapes/PieceSprites.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapeProvider.h"
#include "game/storage/GameSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr int ROWS = 8;
// Each piece colour draws a sprite; a few are enough to see them built.
constexpr size_t MAX_SPRITES = 4;
const std::string FILE_NAME = "fuzz.json";

void Check(bool condition, const char* what) {
    if (!condition) {
        std::cerr << "broken: " << what << "\n";
        std::abort();
    }
}

// The game's board and tray.
ShapeTableLimits GameLimits() {
    ShapeTableLimits limits;
    limits.boardRows = ROWS;
    limits.spacing = 0.05f;
    limits.tileSize = (8.5f - 7 * limits.spacing) / ROWS;
    limits.shapeScale = 0.5f;
    limits.slotPitch = 17.0f / 6.0f;
    return limits;
}

void UseShapeTable(const nlohmann::json& json) {
    ShapeProvider table = Assets::Read<ShapeProvider>(json, FILE_NAME);
    const ShapeTableLimits limits = GameLimits();
    table.Validate(limits, FILE_NAME);
    table.Init();
    for (const auto& entry : table.ShapeAndProbabilities()) {
        Check(!entry.shape.empty(), "an expanded entry has cells");
        const Vec2 box = Shape::PickUpBoxOf(entry.shape, limits.tileSize, limits.spacing).size;
        Check(box.x * limits.shapeScale <= limits.slotPitch, "every turn fits a tray slot");
        auto [minX, maxX] = std::minmax_element(entry.shape.begin(), entry.shape.end(),
                                                [](Coord a, Coord b) { return a.x < b.x; });
        auto [minY, maxY] = std::minmax_element(entry.shape.begin(), entry.shape.end(),
                                                [](Coord a, Coord b) { return a.y < b.y; });
        Check(maxX->x - minX->x < ROWS && maxY->y - minY->y < ROWS, "every turn fits the board");
    }
    for (int draw = 0; draw < 8; ++draw)
        Check(!table.GetRandomShape().empty(), "a draw gives cells");
}

void UseSettings(const nlohmann::json& json) {
    const GameSettings settings = Assets::Read<GameSettings>(json, FILE_NAME);
    const Coord bounds = settings.GetAdsSettings().minAndMaxGameOversBetweenInterstitialAds;
    Check(bounds.x <= bounds.y && bounds.y < INT_MAX, "the pacing has a value to draw");
    const int count = Random::Range(bounds.x, bounds.y + 1);
    Check(count >= bounds.x && count <= bounds.y, "the draw lies in the bounds");
}

void UsePieceSprites(const nlohmann::json& json) {
    if (json.is_object() && json.contains("colors") && json["colors"].is_array() &&
        json["colors"].size() > MAX_SPRITES) {
        Colors::ReadColorList(json, "colors", FILE_NAME);
        return;
    }
    const PieceSprites sprites = Assets::Read<PieceSprites>(json, FILE_NAME);
    Check(sprites.Count() > 0, "at least one piece sprite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    std::istringstream text(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    try {
        const nlohmann::json json = Assets::ParseJson(text, FILE_NAME);
        switch (data[0] % 3) {
        case 0:
            UseShapeTable(json);
            break;
        case 1:
            UseSettings(json);
            break;
        default:
            UsePieceSprites(json);
            break;
        }
    } catch (const AssetException& error) {
        Check(std::string(error.what()).rfind(FILE_NAME, 0) == 0, "the error names the file");
    }
    return 0;
}
