#pragma once

#include "base/Coord.h"
#include "base/Vec2.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/widgets/KeyboardFocus.h"

#include <optional>

class GamePlayManager;
class Shape;

// Keyboard and gamepad play: moves made with keys through the drag controller's key drag, so
// the fit test, the preview, the scoring and the animations are the pointer's.
//
// 1, 2, 3 select the shape of that tray slot and Tab the next one; a selected shape is picked
// up at once and carried over the board with its origin on the aimed cell, which the arrow
// keys move a cell at a time; Return or Space drops it (selecting the first shape when none is
// selected), Escape puts it back into its slot. Selecting another shape puts the held one back
// first. A selection made while a drop is still placing picks its shape up when that drop has
// ended; a drop asked for during the lift happens when the lift has ended. Escape with nothing
// selected raises MenuRequested.
//
// The keys belong to play while a game takes input and no UI element covers the tray; the
// rest of the time they are left to KeyboardFocus (dialogs and panels). Put it on the drag
// controller's object, after the controller: each frame's keys then act on the drag as the
// controller's own step has left it, and a drop or put-back happens in the frame of its key.
class KeyboardPlay : public Component {
public:
    struct Selection {
        int slot = 0;
        // The board cell the shape's origin is aimed at: the coordinates of the driver's place.
        Coord cell;
    };

    explicit KeyboardPlay(Handle<GamePlayManager> controller)
        : _controller(std::move(controller)) {}

    std::optional<Selection> CurrentSelection() const;
    // Whether the board previews a drop of the selected shape on the aimed cell now.
    bool Fits() const;
    bool OwnsKeys() const;

    void Select(int slot);
    void SelectNext();
    // Moves the aim by `step` cells; the aim keeps the whole shape on the board.
    void MoveAim(Coord step);
    void Drop();
    void PutBack();

    // Escape while no shape is selected: the player asks for the pause panel.
    static inline Event<> MenuRequested;

protected:
    // Each time enabled: claims the keys while they belong to play.
    void OnEnable() override;
    // Each time disabled: gives the claim up and puts a held shape back.
    void OnDisable() override;
    // Every frame, after the controller's step: the keys, then the pick-up, aim and drop.
    void Update() override;

private:
    void ReadKeys();
    // Whether the controller's key drag carries the selected shape.
    bool Holds() const;
    Handle<Shape> ShapeIn(int slot) const;
    // The world position of cell `cell`'s centre, which may lie beyond the board.
    Vec2 CellPosition(Coord cell) const;
    // Where the carried shape's origin is held: a little above the aimed cell, as a finger
    // would hold it, so the drop preview shows beneath it; well inside the snap radius.
    Vec2 AimPosition() const;
    void KeepAimOnBoard(const Shape& shape);
    void Clear();

    Handle<GamePlayManager> _controller;
    std::optional<int> _slot;
    Coord _cell{START_CELL, START_CELL};
    bool _dropWanted = false;
    KeyboardFocus::ClaimId _claim = 0;

    static constexpr int START_CELL = 3;
    // Fraction of a cell pitch the carried shape hovers above its cell.
    static constexpr float HOVER = 0.3f;
};
