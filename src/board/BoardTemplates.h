#pragma once

#include "board/Board.h"
#include "board/BoardConfig.h"
#include "board/BoardTile.h"
#include "board/DiamondBreakEffect.h"
#include "board/Piece.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/render/Texture.h"

#include <functional>
#include <memory>
#include <vector>

// The board's scene templates and the board itself, as the scene editor would set them up.
class BoardTemplates {
public:
    // A dark rounded cell with an inactive highlight child.
    static Template<BoardTile> BoardTileTemplate();
    // A piece with a sprite renderer and a 3D collider.
    static Template<Piece> PieceTemplate();
    // One particle texture per colour index.
    static Template<DiamondBreakEffect> BreakEffectTemplate(
        std::vector<std::shared_ptr<Texture>> colorParticles);
    // One texture per PieceSprites colour, in colour order.
    static std::vector<std::shared_ptr<Texture>> DefaultBreakTextures();

    // An object "Board" under `parent` (a root when null) with a configured Board. Inside a
    // scene build its creation hook runs with the build; otherwise at once. Throws
    // InvalidOperationException when fewer break textures than piece colours are given.
    static Handle<Board> BuildBoard(GameObject* parent, const BoardConfig& config);
    static Handle<Board> BuildBoard(GameObject& parent, const BoardConfig& config) {
        return BuildBoard(&parent, config);
    }
    // Runs `configure` inside the scene build already open, so the objects it makes get their
    // creation hooks with the rest of the scene; otherwise inside a build of its own, whose
    // hooks run when `configure` returns or throws.
    static void WithinBuild(const std::function<void()>& configure);
};
