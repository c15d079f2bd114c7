/*
 * Drives a piece's renderer and tells the owning shape when its cells change. A colour index
 * selects the sprite, while the renderer's own colour holds tint and alpha, which the decorator
 * flag rewrites. A changed cell or a destroyed piece raises the layout version of the shape
 * holding it, so the shape's footprint is rebuilt on its next use.
 */
#include "game/shapes/Piece.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "game/common/Extensions.h"
#include "game/shapes/PieceSprites.h"
#include "game/shapes/Shape.h"

#include <string>

void Piece::SetColor(int value) {
    _color = value;
    // Cleared first, so a throw below leaves Coloured() false although Color() already returns the
    // new index.
    _coloured = false;
    if (!_sprites)
        _sprites = PieceSprites::DEFAULT();
    const int count = static_cast<int>(_sprites->Count());
    if (count == 0)
        throw ArgumentOutOfRangeException("PieceSprites holds no sprite");
    // Every negative index fails, a multiple of the count included.
    if (value < 0)
        throw ArgumentOutOfRangeException("Piece colour index " + std::to_string(value) +
                                          " is negative");
    const int index = value % count;
    spRenderer->sprite = (*_sprites)[static_cast<size_t>(index)];
    UpdateSpriteColorForDecorator();
    _coloured = true;
}

Rgba Piece::ColorValue() const {
    return spRenderer->color;
}

void Piece::SetColorValue(Rgba value) {
    spRenderer->color = value;
}

void Piece::SetIsDecorator(bool value) {
    _isDecorator = value;
    UpdateSpriteColorForDecorator();
}

bool Piece::Shown() const {
    const SpriteRenderer* renderer = spRenderer.Get();
    return renderer && renderer->Enabled() && Object().ActiveInHierarchy();
}

// Hiding only disables the renderer; showing also activates the object, though an inactive parent
// still keeps Shown() false.
void Piece::SetShown(bool value) {
    SpriteRenderer* renderer = spRenderer.Get();
    if (renderer && renderer->Enabled() != value)
        renderer->SetEnabled(value);
    if (value && !Object().ActiveSelf())
        Object().SetActive(true);
}

bool Piece::IsFront() const {
    return spRenderer->sortingLayerName == "Front";
}

void Piece::SetIsFront(bool value) {
    spRenderer->sortingLayerName = value ? "Front" : "Default";
}

// Keeps red, green and blue but replaces the alpha, so one set through SetColorValue is lost at
// the next SetColor or SetIsDecorator.
void Piece::UpdateSpriteColorForDecorator() {
    spRenderer->color =
        Extensions::WithAlpha(spRenderer->color, _isDecorator ? DECORATOR_ALPHA : 1.0f);
}

void Piece::SetLocalCoordinate(Coord value) {
    Tile::SetLocalCoordinate(value);
    if (::Shape* owner = _layoutOwner.Get())
        owner->OnPieceLayoutChanged();
}

void Piece::OnDestroy() {
    Tile::OnDestroy();
    if (::Shape* owner = _layoutOwner.Get())
        owner->OnPieceLayoutChanged();
}
