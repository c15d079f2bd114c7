/*
 * Keeps a tile's local scale equal to size times scale, passes clicks on to subscribers, and
 * reports the tile's destruction to its holder if there is one.
 */
#include "game/shapes/Tile.h"

#include "engine/GameObject.h"

void Tile::SetSize(float value) {
    _size = value;
    UpdateTransformScale();
}

void Tile::SetScale(float value) {
    _scale = value;
    UpdateTransformScale();
}

void Tile::OnClick() {
    if (Clicked.HasSubscribers())
        Clicked.Raise(Handle<Tile>(this));
}

void Tile::OnDestroy() {
    if (Handle<Tile> holder = _holder)
        holder->OnContentDestroyed(*this);
}

void Tile::UpdateTransformScale() {
    const float s = _size * _scale;
    Object().SetLocalScale({s, s, s});
}
