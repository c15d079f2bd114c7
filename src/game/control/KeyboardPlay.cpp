/*
 * Plays the game from keys by keeping a selected tray slot, an aimed cell and a pending drop, and
 * steering the controller's key drag from them. Key handlers mostly change this state; Update then
 * picks the shape up once the controller is free and releases it once the lift is over. Select,
 * Drop and MoveAim can therefore be called at a moment when the controller cannot act yet. Whether
 * a shape is really being carried is asked of the controller each time through Holds, not stored
 * here.
 */
#include "game/control/KeyboardPlay.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/widgets/EventSystem.h"
#include "game/board/Board.h"
#include "game/control/GamePlayManager.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapePool.h"
#include "game/shapes/TileHolder.h"

#include <algorithm>
#include <string>

namespace {

bool AnyKeyDown(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (Input::GetKeyDown(name))
            return true;
    return false;
}

// Without a main camera the world point comes back unchanged.
Vec2 ToScreen(Vec2 world) {
    Handle<Camera> camera = Camera::Main();
    if (!camera)
        return world;
    const Vec3 screen = camera->WorldToScreenPoint(Vec3{world.x, world.y, 0});
    return Vec2{screen.x, screen.y};
}

} // namespace

std::optional<KeyboardPlay::Selection> KeyboardPlay::CurrentSelection() const {
    if (!_slot)
        return std::nullopt;
    return Selection{*_slot, _cell};
}

bool KeyboardPlay::Fits() const {
    if (!Holds())
        return false;
    Handle<Board> board = _controller->GetBoard();
    // The board may match the dragged shape to a cell other than the aimed one, so a possible
    // placement alone is not enough.
    return board && board->CanPlaceDraggingShape() && board->MatchCoordinateForDragShape() == _cell;
}

bool KeyboardPlay::OwnsKeys() const {
    if (!_controller || !_controller->IsActiveAndEnabled() || !_controller->Active() ||
        _controller->IsOver() || !_controller->Pool())
        return false;
    // One covered slot is enough to give up the keys; slots without a holder are skipped.
    for (const Handle<TileHolder>& holder : _controller->Pool()->Holders())
        if (holder &&
            !EventSystem::RaycastAll(ToScreen(holder->Object().Position().ToVec2())).empty())
            return false;
    return true;
}

void KeyboardPlay::Select(int slot) {
    const Handle<Shape> shape = ShapeIn(slot);
    // Choosing the selected slot again changes nothing, so its aim and a waiting drop survive.
    // Choosing an empty slot leaves the current selection alone.
    if (!shape || _slot == slot)
        return;
    // Must run before _slot changes: Holds compares the dragged shape with the one in the selected
    // slot, so a new slot number would leave the old shape in the air.
    PutBack();
    _slot = slot;
    KeepAimOnBoard(*shape);
}

void KeyboardPlay::SelectNext() {
    if (!_controller || !_controller->Pool())
        return;
    const int count = static_cast<int>(_controller->Pool()->Holders().size());
    const int from = _slot.value_or(-1);
    // With three slots, no selection tries 0, 1, 2, and slot 1 selected tries 2, 0, 1. The current
    // slot comes last, where Select does nothing; with no slots the loop is skipped and so is the
    // modulo by zero.
    for (int i = 1; i <= count; ++i) {
        const int slot = (from + i) % count;
        if (ShapeIn(slot)) {
            Select(slot);
            return;
        }
    }
}

void KeyboardPlay::MoveAim(Coord step) {
    const Handle<Shape> shape = _slot ? ShapeIn(*_slot) : nullptr;
    if (!shape)
        return;
    _cell = _cell + step;
    KeepAimOnBoard(*shape);
    // A shape not yet picked up needs no call, since Update passes the new aim to KeyPickUp.
    if (Holds())
        _controller->KeyAim(AimPosition());
}

void KeyboardPlay::Drop() {
    // Only records the wish; Update carries it out after the pick-up and the lift.
    if (_slot)
        _dropWanted = true;
    else
        SelectNext();
}

void KeyboardPlay::PutBack() {
    if (Holds()) {
        // Carried back over its slot and let go there, away from the board: the drag's own way
        // back to the tray, return sound included. The anchor piece decides the snap, so it is
        // the anchor that goes over the slot.
        const Handle<Shape> shape = _controller->DraggingShape();
        const Handle<TileHolder> holder =
            _controller->Pool()->Holders()[static_cast<size_t>(*_slot)];
        Vec2 target = holder->Object().Position().ToVec2();
        // With the slot at (2, -4) and the anchor one unit right of the origin, the target is (1,
        // -4), which puts the anchor at (2, -4).
        if (!shape->Pieces().empty())
            target =
                target - (shape->Pieces().front()->Object().Position() - shape->Object().Position())
                             .ToVec2();
        _controller->KeyAim(target);
        _controller->KeyRelease();
    }
    // Also forgets a selection whose shape was still waiting to be picked up.
    Clear();
}

void KeyboardPlay::OnEnable() {
    _claim = KeyboardFocus::AddClaim([this] { return OwnsKeys(); });
}

void KeyboardPlay::OnDisable() {
    KeyboardFocus::RemoveClaim(_claim);
    PutBack();
}

void KeyboardPlay::Update() {
    if (!_controller)
        return;
    // Only the selection is dropped here; switching the controller off ends a running drag by
    // itself.
    if (!_controller->Active() || _controller->IsOver()) {
        Clear();
        return;
    }
    // A drag of the pointer's own is left alone: keys act between drags, not within one.
    const bool pointerDrag = _controller->Dragging() && !_controller->KeyDragging();
    // OwnsKeys comes last because it raycasts at the tray slots, which is needless in frames
    // without a key press.
    if (Input::AnyKeyDown() && !pointerDrag && OwnsKeys())
        ReadKeys();
    if (!_slot)
        return;
    const Handle<Shape> shape = ShapeIn(*_slot);
    if (!shape) {
        Clear();
        return;
    }
    if (!Holds()) {
        // Another drag or a drop still placing (a shape put back a moment ago included) goes
        // first.
        if (_controller->Dragging() || _controller->Placing())
            return;
        // A refused pick-up keeps the selection, so it is tried again next frame.
        if (!_controller->KeyPickUp(shape, AimPosition()))
            return;
    }
    // The selection is cleared whether the shape lands or flies back, so the next drop key selects
    // a shape instead of dropping one.
    if (_dropWanted && !_controller->Lifting()) {
        _controller->KeyRelease();
        Clear();
    }
}

void KeyboardPlay::ReadKeys() {
    const int slots = static_cast<int>(_controller->Pool()->Holders().size());
    // Slots past the ninth have no digit key and are reached with Tab.
    for (int slot = 0; slot < std::min(slots, 9); ++slot)
        if (Input::GetKeyDown(std::to_string(slot + 1)))
            Select(slot);
    if (Input::GetKeyDown("Tab"))
        SelectNext();
    if (Input::GetKeyDown("Left"))
        MoveAim({-1, 0});
    if (Input::GetKeyDown("Right"))
        MoveAim({1, 0});
    if (Input::GetKeyDown("Up"))
        MoveAim({0, 1});
    if (Input::GetKeyDown("Down"))
        MoveAim({0, -1});
    if (AnyKeyDown({"Return", "Space", "Keypad Enter"}))
        Drop();
    if (Input::GetKeyDown("Escape")) {
        if (_slot)
            PutBack();
        else
            MenuRequested.Raise();
    }
}

// Relies on the holder still returning its shape while that shape is being dragged.
bool KeyboardPlay::Holds() const {
    return _slot && _controller && _controller->KeyDragging() &&
           _controller->DraggingShape() == ShapeIn(*_slot);
}

Handle<Shape> KeyboardPlay::ShapeIn(int slot) const {
    if (!_controller || !_controller->Pool())
        return nullptr;
    const auto& holders = _controller->Pool()->Holders();
    if (slot < 0 || static_cast<size_t>(slot) >= holders.size() || !holders[slot])
        return nullptr;
    return holders[static_cast<size_t>(slot)]->GetShape();
}

// Extrapolates from cell (0, 0): with a pitch of 1.1, cell (3, 2) lies (3.3, 2.2) from it. Without
// a board or that cell the result is the default vector.
Vec2 KeyboardPlay::CellPosition(Coord cell) const {
    Handle<Board> board = _controller->GetBoard();
    Handle<BoardTile> first = board ? board->Item(Coord{0, 0}) : nullptr;
    if (!first)
        return Vec2{};
    const float pitch = board->TileSize() + board->Spacing();
    return first->Object().Position().ToVec2() +
           Vec2{pitch * static_cast<float>(cell.x), pitch * static_cast<float>(cell.y)};
}

Vec2 KeyboardPlay::AimPosition() const {
    Handle<Board> board = _controller->GetBoard();
    const float pitch = board ? board->TileSize() + board->Spacing() : 0;
    return CellPosition(_cell) + Vec2{0, pitch * HOVER};
}

void KeyboardPlay::KeepAimOnBoard(const Shape& shape) {
    Handle<Board> board = _controller ? _controller->GetBoard() : nullptr;
    if (!board || shape.Pieces().empty())
        return;
    // The box starts at the first piece rather than at (0, 0), because a shape's cells need not
    // include its origin.
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const Handle<Piece>& piece : shape.Pieces()) {
        const Coord c = piece->LocalCoordinate();
        minX = first ? c.x : std::min(minX, c.x);
        minY = first ? c.y : std::min(minY, c.y);
        maxX = first ? c.x : std::max(maxX, c.x);
        maxY = first ? c.y : std::max(maxY, c.y);
        first = false;
    }
    const int last = board->Rows() - 1;
    // On 8 rows, a shape spanning x 0 to 2 allows aims from 0 to 5, so 6 becomes 5; one starting
    // at x = -1 needs an aim of at least 1. The inner max keeps the upper bound from falling below
    // the lower one, which std::clamp forbids, when a shape is wider than the board. Rows() limits
    // both axes, so the board must be square.
    _cell.x = std::clamp(_cell.x, -minX, std::max(-minX, last - maxX));
    _cell.y = std::clamp(_cell.y, -minY, std::max(-minY, last - maxY));
}

// The aimed cell is kept, so the next selection starts where the last one was aimed.
void KeyboardPlay::Clear() {
    _slot.reset();
    _dropWanted = false;
}
