#pragma once

#include "board/Piece.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "shapes/Shape.h"
#include "shapes/ShapePool.h"
#include "shapes/ShapePoolConfig.h"
#include "shapes/TileHolder.h"

// The shape and tray templates, as the scene editor would set them up.
class ShapeTemplates {
public:
    // A shape object with its 2D box collider, cloning `pieceTemplate` for its pieces.
    static Template<Shape> ShapeTemplate(Template<Piece> pieceTemplate);
    // A shape with the board's piece template.
    static Template<Shape> ShapeTemplate();
    static Template<TileHolder> TileHolderTemplate(float shapeScale = 0.5f);

    // An object "ShapePool" under `parent` (a root when null) with a configured tray. Inside a
    // scene build its creation hook runs with the build; otherwise at once. Throws
    // InvalidOperationException for a tray without slots.
    static Handle<ShapePool> BuildShapePool(GameObject* parent, const ShapePoolConfig& config);
    static Handle<ShapePool> BuildShapePool(GameObject& parent, const ShapePoolConfig& config) {
        return BuildShapePool(&parent, config);
    }
};
