#pragma once

#include "base/Vec2.h"
#include "engine/Component.h"

// A tile of an endless strip: a component that knows its kind, its length along the strip
// and its start point.
class ICycleTile : public Component {
public:
    // The kind of the tile, recorded in the creator's level map.
    virtual int Id() const = 0;
    // Length along the strip's axis in world units; must be positive and finite.
    virtual float Size() const = 0;
    // The start point on the strip.
    virtual Vec2 Position() const = 0;
    virtual void SetPosition(Vec2 position) = 0;
};
