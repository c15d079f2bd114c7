/*
 * Describes pieces, shapes and tray slots as templates, each a function that adds and wires
 * components on the root object it is given, while the tray itself is built directly as a live
 * object. Templates nest by value: a shape carries the piece template, the tray the slot template.
 */
#include "game/shapes/ShapeTemplates.h"

#include "engine/Exceptions.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"

Template<Piece> ShapeTemplates::PieceTemplate() {
    return Template<Piece>("Piece", [](GameObject& root) {
        auto renderer = root.AddComponent<SpriteRenderer>();
        renderer->sortingOrder = PIECE_SORTING_ORDER;
        auto piece = root.AddComponent<Piece>();
        piece->spRenderer = renderer;
    });
}

Template<Shape> ShapeTemplates::ShapeTemplate(Template<Piece> pieceTemplate) {
    // Captured by copy, since this function may run after the call has returned.
    return Template<Shape>("Shape", [pieceTemplate](GameObject& root) {
        root.AddComponent<BoxCollider2D>();
        auto shape = root.AddComponent<Shape>();
        shape->_pieceTemplate = pieceTemplate;
    });
}

Template<Shape> ShapeTemplates::ShapeTemplate() {
    return ShapeTemplate(PieceTemplate());
}

Template<TileHolder> ShapeTemplates::TileHolderTemplate(float shapeScale) {
    return Template<TileHolder>("TileHolder", [shapeScale](GameObject& root) {
        auto holder = root.AddComponent<TileHolder>();
        holder->_shapeScale = shapeScale;
    });
}

Handle<ShapePool> ShapeTemplates::BuildShapePool(GameObject* parent,
                                                 const ShapePoolConfig& config) {
    // Checked before any object exists; ShapePoolConfig::SlotWidth divides by this count, by
    // default (9 - 1 - 1) / 3, about 2.33.
    if (config.holderCount < 1)
        throw InvalidOperationException("The tray needs at least one slot, the scene sets " +
                                        std::to_string(config.holderCount));
    Handle<ShapePool> pool;
    // Holds back Awake, which lays out the slots, until the template and layout below are set.
    World::Current().WithinBuild([&] {
        GameObject& object = World::Current().CreateObject("ShapePool", parent);
        object.SetPosition(config.position);
        pool = object.AddComponent<ShapePool>();
        pool->_tileHolderTemplate = TileHolderTemplate(config.shapeScale);
        pool->_layout = config;
    });
    return pool;
}
