#pragma once

#include "base/Coord.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

// Anything that occupies one square of the play area: a board cell or a piece.
class Tile : public Component {
public:
    Event<Handle<Tile>> Clicked;

    virtual Coord LocalCoordinate() const { return _localCoordinate; }
    virtual void SetLocalCoordinate(Coord value) { _localCoordinate = value; }
    // Priority among overlapping tiles under the pointer; the highest interactive one wins.
    virtual int Order() const = 0;
    virtual bool Interaction() const { return _interaction; }
    virtual void SetInteraction(bool value) { _interaction = value; }

    // Writing Size or Scale sets the local scale to Size * Scale on every axis.
    float Size() const { return _size; }
    void SetSize(float value);
    float Scale() const { return _scale; }
    void SetScale(float value);

    // The board cell that holds this tile as its content, or none.
    Handle<Tile> Holder() const { return _holder; }
    void SetHolder(Handle<Tile> value) { _holder = std::move(value); }

    // Raises Clicked with this tile; called by the pointer input.
    void OnClick();
    // When a tile this one holds as its content is destroyed; nothing here (a board cell
    // lets go of it).
    virtual void OnContentDestroyed(const Tile& content) { (void)content; }

protected:
    // When destroyed: tells the holder, so a board cell still holding this tile lets go of it
    // and the board's occupancy index never counts a destroyed piece.
    void OnDestroy() override;

private:
    void UpdateTransformScale();

    Coord _localCoordinate{0, 0};
    float _size = 1;
    float _scale = 1;
    Handle<Tile> _holder;
    bool _interaction = true;
};
