#pragma once

#include "base/Rgba.h"
#include "game/shapes/SpritesGroup.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

// The piece sprite set: one sprite per piece colour. The asset lists the colours; the
// rounded, bevelled block sprites are drawn from them when the asset is loaded.
class PieceSprites : public SpritesGroup {
public:
    static constexpr const char* DEFAULT_NAME = "PieceSprites";

    PieceSprites() = default;
    explicit PieceSprites(std::vector<Rgba> colors);

    // Loads the asset named DEFAULT_NAME (cached by the asset loader).
    static std::shared_ptr<const PieceSprites> DEFAULT();

    // The colours the sprites were drawn from, in sprite order.
    const std::vector<Rgba>& SourceColors() const { return _sourceColors; }

    // {"colors": [[r, g, b, a], ...]} with components in 0..1; at least one colour.
    static PieceSprites FromJson(const nlohmann::json& json, const std::string& file);

private:
    std::vector<Rgba> _sourceColors;
};
