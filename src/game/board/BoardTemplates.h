#pragma once

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/render/Texture.h"
#include "game/board/Board.h"
#include "game/board/BoardConfig.h"
#include "game/board/BoardTile.h"
#include "game/board/DiamondBreakEffect.h"
#include "game/shapes/Piece.h"

#include <functional>
#include <memory>
#include <vector>

// The board's scene templates and the board itself, as the scene editor would set them up.
class BoardTemplates {
public:
    // A dark rounded cell that makes its highlight child when first highlighted.
    static Template<BoardTile> BoardTileTemplate();
    // The board's bursts: an object "DiamondBreakEffect" under `board`, one particle texture per
    // colour index.
    static Handle<DiamondBreakEffect>
    BuildBreakEffect(GameObject& board, std::vector<std::shared_ptr<Texture>> colorParticles);
    // One texture per PieceSprites colour, in colour order.
    static std::vector<std::shared_ptr<Texture>> DefaultBreakTextures();

    // An object "Board" under `parent` (a root when null) with a configured Board. Inside a
    // scene build its creation hook runs with the build; otherwise at once. Throws
    // InvalidOperationException when fewer break textures than piece colours are given.
    static Handle<Board> BuildBoard(GameObject* parent, const BoardConfig& config);
    static Handle<Board> BuildBoard(GameObject& parent, const BoardConfig& config) {
        return BuildBoard(&parent, config);
    }
};
