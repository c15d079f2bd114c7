/*
 * Builds one sprite per colour and switches all of them between plain and symbol pictures by
 * exchanging the textures inside the sprites. The sprite objects stay the same, so whoever holds
 * one sees the switch without being told. The sprites, plain textures and symbol textures run in
 * the order of the source colours and are matched by index.
 */
#include "game/shapes/PieceSprites.h"

#include "engine/assets/AssetException.h"
#include "engine/assets/Assets.h"
#include "game/shapes/Colors.h"
#include "game/shapes/PieceSpriteFactory.h"

PieceSprites::PieceSprites(std::vector<Rgba> colors) : _sourceColors(std::move(colors)) {
    for (const Rgba& color : _sourceColors) {
        _sprites.push_back(PieceSpriteFactory::CreatePieceSprite(color));
        // Held separately because ShowSymbols replaces the sprite's own reference, and hiding the
        // symbols needs the plain picture again.
        _plainTextures.push_back(_sprites.back()->texture);
    }
}

void PieceSprites::ShowSymbols(Symbols symbols) const {
    if (symbols == _shown)
        return;
    // Made once and kept, so later switches only reassign pointers.
    if (symbols == Symbols::Shown && _symbolTextures.empty())
        for (size_t i = 0; i < _sourceColors.size(); ++i)
            _symbolTextures.push_back(PieceSpriteFactory::CreatePieceTexture(
                _sourceColors[i], static_cast<int>(i), PieceSpriteFactory::PIXELS));
    const auto& textures = symbols == Symbols::Shown ? _symbolTextures : _plainTextures;
    for (size_t i = 0; i < _sprites.size(); ++i)
        _sprites[i]->texture = textures[i];
    _shown = symbols;
}

std::shared_ptr<const PieceSprites> PieceSprites::DEFAULT() {
    return Assets::Load<PieceSprites>(DEFAULT_NAME);
}

PieceSprites PieceSprites::FromJson(const nlohmann::json& json, const std::string& file) {
    auto colors = Colors::ReadColorList(json, "colors", file);
    if (colors.empty())
        throw AssetException(file + ": field 'colors': the game needs at least one piece colour");
    return PieceSprites(std::move(colors));
}
