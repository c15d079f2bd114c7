#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "game/shapes/ShapePoolConfig.h"
#include "game/shapes/TileHolder.h"

#include <vector>

class Shape;

// The tray: a row of slots laid out when created; new shapes go into the first empty slot.
class ShapePool : public Component {
public:
    // Left to right.
    const std::vector<Handle<TileHolder>>& Holders() const { return _holders; }
    // The held shapes in slot order, as the slots are now.
    std::vector<Handle<Shape>> Shapes() const;

    void GenerateTileHolders();
    // The distance between neighbouring slot centres (for a single slot, its width and one
    // gap): the widest a shape may show in a slot without reaching over its neighbour's.
    float SlotPitch() const;
    // Into the first empty slot with the grow-in animation; nothing when every slot is taken.
    void AddShape(const Handle<Shape>& shape);
    // Into slot `slot` (0 = left) when that slot is empty; otherwise nothing happens.
    void AddShape(const Handle<Shape>& shape, size_t slot);
    // Out of its slot and detached from it; nothing when no slot holds it.
    void RemoveShape(const Handle<Shape>& shape);
    // The fly-back animation of the slot holding the shape; nothing when none holds it.
    void ReturnShapeWithAnim(const Handle<Shape>& shape);
    // Destroys every held shape.
    void Clear();

    static constexpr float GROW_START_SCALE = 0.1f;

protected:
    // When created: lays out the slots.
    void Awake() override;

private:
    friend class ShapeTemplates;

    Handle<TileHolder> HolderOf(const Handle<Shape>& shape) const;

    Template<TileHolder> _tileHolderTemplate;
    // Position and shape scale unused here: the object holds the one, the holders the other.
    ShapePoolConfig _layout;
    std::vector<Handle<TileHolder>> _holders;
};
