#pragma once

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "game/shapes/Piece.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapePool.h"
#include "game/shapes/ShapePoolConfig.h"
#include "game/shapes/TileHolder.h"

// The shape and tray templates, as the scene editor would set them up.
class ShapeTemplates {
public:
    // A piece with a sprite renderer and a 3D collider.
    static Template<Piece> PieceTemplate();
    // A shape object with its 2D box collider, cloning `pieceTemplate` for its pieces.
    static Template<Shape> ShapeTemplate(Template<Piece> pieceTemplate);
    // A shape with PieceTemplate().
    static Template<Shape> ShapeTemplate();
    static Template<TileHolder> TileHolderTemplate(float shapeScale = 0.5f);

    // An object "ShapePool" under `parent` (a root when null) with a configured tray. Inside a
    // scene build its creation hook runs with the build; otherwise at once. Throws
    // InvalidOperationException for a tray without slots.
    static Handle<ShapePool> BuildShapePool(GameObject* parent, const ShapePoolConfig& config);
    static Handle<ShapePool> BuildShapePool(GameObject& parent, const ShapePoolConfig& config) {
        return BuildShapePool(&parent, config);
    }

    // Above the board's cells and their highlight on the default layer.
    static constexpr int PIECE_SORTING_ORDER = 2;
};
