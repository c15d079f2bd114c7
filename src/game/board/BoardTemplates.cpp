/*
 * Builds the board object with its break effect, and the template from which its cells are made.
 * BuildBoard settles the particle textures first, then creates and configures everything inside
 * one world build. Sprites and default textures are made on first use and shared by later boards
 * through function-level statics.
 */
#include "game/board/BoardTemplates.h"
#include "game/shapes/ShapeTemplates.h"

#include "engine/Exceptions.h"
#include "engine/World.h"
#include "engine/render/ParticleBursts.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shapes/PieceSpriteFactory.h"
#include "game/shapes/PieceSprites.h"

#include <algorithm>
#include <string>

namespace {

// Below the pieces (ShapeTemplates::PIECE_SORTING_ORDER) on the default layer.
constexpr int CELL_SORTING_ORDER = 0;
// One above the cell's order, so the highlight is drawn over the cell it belongs to.
constexpr int HIGHLIGHT_SORTING_ORDER = 1;
constexpr int BOARD_TILE_ORDER = 1;

// The static is initialised at the first call, so the sprite is not created before a template
// needs it, and every cell then shares it.
const std::shared_ptr<Sprite>& EmptyCellSprite() {
    static const auto sprite = PieceSpriteFactory::CreateEmptyCellSprite();
    return sprite;
}

const std::shared_ptr<Sprite>& HighlightSprite() {
    static const auto sprite = PieceSpriteFactory::CreateHighlightSprite();
    return sprite;
}

} // namespace

Template<BoardTile> BoardTemplates::BoardTileTemplate() {
    return Template<BoardTile>("BoardTile", [](GameObject& root) {
        auto renderer = root.AddComponent<SpriteRenderer>();
        renderer->sprite = EmptyCellSprite();
        renderer->sortingOrder = CELL_SORTING_ORDER;
        auto tile = root.AddComponent<BoardTile>();
        tile->_spRenderer = renderer;
        // Only the sprite and its sorting order are handed over here; BoardTile::SetHighlight
        // makes the child object from them.
        tile->_highlightSprite = HighlightSprite();
        tile->_highlightSortingOrder = HIGHLIGHT_SORTING_ORDER;
        tile->_order = BOARD_TILE_ORDER;
    });
}

Handle<DiamondBreakEffect>
BoardTemplates::BuildBreakEffect(GameObject& board,
                                 std::vector<std::shared_ptr<Texture>> colorParticles) {
    GameObject& root = board.GetWorld().CreateObject("DiamondBreakEffect", &board);
    auto effect = root.AddComponent<DiamondBreakEffect>();
    effect->_bursts = root.AddComponent<ParticleBursts>();
    effect->_colorParticles = std::move(colorParticles);
    return effect;
}

std::vector<std::shared_ptr<Texture>> BoardTemplates::DefaultBreakTextures() {
    // Every board of every scene load asks for the same shards, and nothing draws into a shard
    // once made: each colour's is painted once and shared.
    static std::vector<std::pair<Rgba, std::shared_ptr<Texture>>> painted;
    // Holds one entry per source colour, even when a colour repeats: colours A, B, A give three
    // entries but only two painted textures, the first and third being the same.
    std::vector<std::shared_ptr<Texture>> textures;
    for (const Rgba& color : PieceSprites::DEFAULT()->SourceColors()) {
        auto known = std::find_if(painted.begin(), painted.end(),
                                  [&](const auto& entry) { return entry.first == color; });
        // The iterator is taken from insert's result, because growing the vector can invalidate
        // the old one.
        if (known == painted.end())
            known = painted.insert(painted.end(),
                                   {color, PieceSpriteFactory::CreateParticleTexture(color)});
        textures.push_back(known->second);
    }
    return textures;
}

Handle<Board> BoardTemplates::BuildBoard(GameObject* parent, const BoardConfig& config) {
    // An empty list in the config selects the default textures. Either way this is a local vector,
    // so moving it into the effect below leaves the config untouched.
    auto textures = config.breakTextures.empty() ? DefaultBreakTextures() : config.breakTextures;
    const size_t colours = PieceSprites::DEFAULT()->Count();
    // Checked before any object is created, so a refused config leaves nothing behind in the
    // world. Surplus textures are accepted.
    if (textures.size() < colours)
        throw InvalidOperationException("The board's break effect has " +
                                        std::to_string(textures.size()) +
                                        " particle textures for " + std::to_string(colours) +
                                        " piece colours; every colour needs one");
    Handle<Board> board;
    // The callback moves `textures` away, so it is good for a single run. `board` is declared
    // outside it so that the handle can be returned.
    World::Current().WithinBuild([&] {
        GameObject& object = World::Current().CreateObject("Board", parent);
        object.SetPosition(config.position);
        board = object.AddComponent<Board>();
        board->boardTileTemplate = BoardTileTemplate();
        board->pieceTemplate = ShapeTemplates::PieceTemplate();
        board->debugCoordinate = config.debugCoordinate;
        board->placeShapeClip = config.placeShapeClip;
        board->matchLineClip = config.matchLineClip;
        // The effect's object is created as a child of the board's object, which therefore has to
        // exist by now.
        board->_breakEffect = BuildBreakEffect(object, std::move(textures));
        board->_width = config.width;
        board->_rows = config.rows;
        board->_spacing = config.spacing;
    });
    return board;
}
