#pragma once

#include "base/Rgba.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shapes/Tile.h"

#include <memory>

class PieceSprites;
class Shape;

// One square of a shape and, after a drop, one occupied board cell; with IsDecorator it is a
// translucent preview square of the drop.
class Piece : public Tile {
public:
    Handle<SpriteRenderer> spRenderer;

    int Order() const override { return 2; }
    // A piece of a shape tells the shape, whose footprint follows its pieces' cells.
    void SetLocalCoordinate(Coord value) override;

    // The colour index; shows sprite (index mod count) of PieceSprites::DEFAULT, loaded at
    // the piece's first colouring and kept. A negative index throws
    // ArgumentOutOfRangeException.
    int Color() const { return _color; }
    void SetColor(int value);
    // The last SetColor completed: the sprite shows Color().
    bool Coloured() const { return _coloured; }
    Rgba ColorValue() const;
    void SetColorValue(Rgba value);
    // Decorators draw at alpha 0.6.
    bool IsDecorator() const { return _isDecorator; }
    void SetIsDecorator(bool value);
    // Drawn: on an object active in the hierarchy, with its renderer enabled. The drop preview
    // shows and hides its decorators by their renderers alone, which touches one component
    // where activating the object would touch all of them.
    bool Shown() const;
    void SetShown(bool value);
    // On the sorting layer "Front" (dragged) or "Default".
    bool IsFront() const;
    void SetIsFront(bool value);
    // The shape that created the piece; a member named Shape would hide the class.
    Handle<::Shape> GetShape() const { return _shape; }
    void SetShape(Handle<::Shape> value) { _shape = std::move(value); }

    static constexpr float DECORATOR_ALPHA = 0.6f;

protected:
    // When destroyed: lets go of the holding cell and tells the shape the piece belongs to.
    void OnDestroy() override;

private:
    friend class ::Shape;

    void UpdateSpriteColorForDecorator();

    int _color = 0;
    bool _coloured = false;
    bool _isDecorator = false;
    Handle<::Shape> _shape;
    // The shape whose piece list holds this piece; set and cleared by that shape only.
    Handle<::Shape> _layoutOwner;
    // The drag preview recolours pieces every frame; one asset lookup per piece keeps that
    // cheap.
    std::shared_ptr<const PieceSprites> _sprites;
};
