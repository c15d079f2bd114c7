/*
 * Lays out a row of slots from the tray's configuration and moves shapes in and out of them. Awake
 * fills _holders from left to right, and the other methods walk that list and ask each holder for
 * its shape, so the holders alone record which slots are taken. A null holder is passed over and
 * does not count as an empty slot.
 */
#include "game/shapes/ShapePool.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/shapes/Shape.h"

void ShapePool::Awake() {
    GenerateTileHolders();
}

void ShapePool::GenerateTileHolders() {
    const int n = _layout.holderCount;
    if (n < 1)
        return;
    const float slot = _layout.SlotWidth();
    const Vec3 trayPosition = Object().Position();
    for (int i = 0; i < n; ++i) {
        // How far slot i's centre lies to the left of the tray's centre, hence the subtraction
        // below. With width 9, padding 0.5, space 0.5 and 3 slots, a slot is 7/3 wide and the
        // offsets 2.83, 0 and -2.83 put the centres at x = -2.83, 0 and 2.83 from the tray.
        const float offset = _layout.width * 0.5f - _layout.padding -
                             slot * (static_cast<float>(i) + 0.5f) -
                             _layout.space * static_cast<float>(i);
        auto holder = _tileHolderTemplate.Instantiate(&Object());
        holder->Object().SetPosition(trayPosition - Vec3{offset, 0, 0});
        _holders.push_back(holder);
    }
}

float ShapePool::SlotPitch() const {
    return _layout.SlotPitch();
}

std::vector<Handle<Shape>> ShapePool::Shapes() const {
    std::vector<Handle<Shape>> shapes;
    for (const auto& holder : _holders)
        if (holder)
            if (auto shape = holder->GetShape())
                shapes.push_back(shape);
    return shapes;
}

Handle<TileHolder> ShapePool::HolderOf(const Handle<Shape>& shape) const {
    if (!shape)
        return {};
    for (const auto& holder : _holders)
        if (holder && holder->GetShape() == shape)
            return holder;
    return {};
}

void ShapePool::AddShape(const Handle<Shape>& shape) {
    for (size_t slot = 0; slot < _holders.size(); ++slot) {
        if (_holders[slot] && !_holders[slot]->GetShape()) {
            AddShape(shape, slot);
            return;
        }
    }
}

void ShapePool::AddShape(const Handle<Shape>& shape, size_t slot) {
    if (slot >= _holders.size() || !_holders[slot] || _holders[slot]->GetShape())
        return;
    const Handle<TileHolder>& holder = _holders[slot];
    holder->SetShape(shape);
    // Scale and position are the animation's starting state, so both are set before it begins.
    shape->Object().SetLocalScale({GROW_START_SCALE, GROW_START_SCALE, GROW_START_SCALE});
    shape->Object().SetPosition(holder->Object().Position());
    holder->ReturnShapeWithAnim();
}

void ShapePool::RemoveShape(const Handle<Shape>& shape) {
    auto holder = HolderOf(shape);
    if (!holder)
        return;
    // Only a shape still parented to this holder is detached; one already moved under another
    // parent keeps it.
    if (shape->Object().Parent() == &holder->Object())
        shape->Object().SetParent(nullptr, true);
    holder->SetShape(nullptr);
}

void ShapePool::ReturnShapeWithAnim(const Handle<Shape>& shape) {
    if (auto holder = HolderOf(shape))
        holder->ReturnShapeWithAnim();
}

void ShapePool::Clear() {
    for (const auto& holder : _holders) {
        if (!holder)
            continue;
        if (auto shape = holder->GetShape()) {
            Object().GetWorld().Destroy(shape->Object());
            holder->SetShape(nullptr);
        }
    }
}
