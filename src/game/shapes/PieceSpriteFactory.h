#pragma once

#include "base/Rgba.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <memory>
#include <optional>
#include <vector>

// The procedural pictures of the board: every sprite is one world unit wide, so a tile's
// scale alone sets its drawn size.
class PieceSpriteFactory {
public:
    // A bright rounded block with a light bevel on top and a shade below.
    static std::shared_ptr<Sprite> CreatePieceSprite(Rgba color, int pixels = PIXELS);
    // The block picture of CreatePieceSprite, with symbol `symbol` (0 .. SYMBOL_COUNT - 1, taken
    // modulo the count) drawn in its middle when given: circle, triangle, square, diamond,
    // plus, cross, ring, bar.
    static std::shared_ptr<Texture> CreatePieceTexture(Rgba color, std::optional<int> symbol,
                                                       int pixels = PIXELS);
    // A dark rounded square.
    static std::shared_ptr<Sprite> CreateEmptyCellSprite(int pixels = PIXELS);
    // A light rounded frame drawn over a cell.
    static std::shared_ptr<Sprite> CreateHighlightSprite(int pixels = PIXELS);
    // A small rounded shard in the colour, for break bursts.
    static std::shared_ptr<Texture> CreateParticleTexture(Rgba color, int pixels = 16);
    // The app's icon: four pieces in the first, second, fourth and sixth colours of `colors`
    // (fewer colours repeat) on an empty board cell, a square of `pixels`.
    static std::shared_ptr<Texture> CreateAppIcon(const std::vector<Rgba>& colors, int pixels);

    static constexpr int PIXELS = 64;
    static constexpr int SYMBOL_COUNT = 8;
    // A dark mark with a light rim, which reads on the bright and the deep colours alike.
    static constexpr Rgba SYMBOL_COLOR{0.05f, 0.06f, 0.1f, 0.62f};
    static constexpr Rgba SYMBOL_RIM_COLOR{1, 1, 1, 0.5f};
    static constexpr Rgba EMPTY_CELL_COLOR{0.16f, 0.18f, 0.25f, 1};
    static constexpr Rgba HIGHLIGHT_COLOR{1, 1, 1, 0.55f};
};
