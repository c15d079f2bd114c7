#pragma once

#include "base/Rgba.h"
#include "engine/render/Texture.h"
#include "game/shapes/SpritesGroup.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

// The piece sprite set: one sprite per piece colour. The asset lists the colours; the
// rounded, bevelled block sprites are drawn from them when the asset is loaded.
class PieceSprites : public SpritesGroup {
public:
    enum class Symbols { Hidden, Shown };

    static constexpr const char* DEFAULT_NAME = "PieceSprites";

    PieceSprites() = default;
    explicit PieceSprites(std::vector<Rgba> colors);

    // Loads the asset named DEFAULT_NAME (cached by the asset loader).
    static std::shared_ptr<const PieceSprites> DEFAULT();

    // The colours the sprites were drawn from, in sprite order.
    const std::vector<Rgba>& SourceColors() const { return _sourceColors; }

    // Every piece of a colour shows that colour's sprite, so switching the sprites' pictures
    // switches every piece, preview and tray shape at once. Shown: sprite i carries symbol i of
    // PieceSpriteFactory (made at the first call that shows them).
    void ShowSymbols(Symbols symbols) const;
    Symbols ShownSymbols() const { return _shown; }

    // {"colors": [[r, g, b, a], ...]} with components in 0..1; at least one colour.
    static PieceSprites FromJson(const nlohmann::json& json, const std::string& file);

private:
    std::vector<Rgba> _sourceColors;
    // The pictures without symbols, in sprite order, and with them once made.
    std::vector<std::shared_ptr<Texture>> _plainTextures;
    mutable std::vector<std::shared_ptr<Texture>> _symbolTextures;
    mutable Symbols _shown = Symbols::Hidden;
};
