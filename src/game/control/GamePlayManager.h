#pragma once

#include "base/Coord.h"
#include "base/Vec2.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/coroutines/Routine.h"
#include "game/storage/AudioManager.h"

#include <memory>
#include <vector>

class AudioClip;
class Board;
class Shape;
class ShapePool;
class ShapeProvider;
class TileHolder;

// The drag controller: turns the primary pointer into moves, refills the tray and decides
// when the game is over.
//
// One drop at a time: a press that comes while a drop is still placing (flight and line
// clearing) picks nothing up at once; it picks its shape up the moment that drop ends if the
// pointer is still held down, wherever it has moved meanwhile. So the board never previews one
// shape while it places another, and the game-over test never runs while a shape is in the air. A
// press while a shape is already dragged is ignored. A drag ends as a release would when the
// pointer goes up, is no longer held (a cancelled touch, a lost focus), or the controller is
// switched off; every drag thus ends on the board or back in its slot. A press over a UI
// element that takes pointer hits (buttons, panel and dialog backgrounds, the ad overlay)
// picks nothing up.
//
// Keys (and gamepads) make the same moves through a key drag: the pick-up, lift, drag steps,
// preview, release and drop are the pointer's, only the drag's point is aimed by the keys
// instead of read from the pointer.
class GamePlayManager : public Component {
public:
    // The values a scene editor would set.
    struct Setup {
        Handle<ShapePool> pool;
        Handle<Board> board;
        Template<Shape> shapeTemplate;
        std::shared_ptr<ShapeProvider> shapeProvider;
        std::shared_ptr<AudioClip> returnShapeClip;
        std::shared_ptr<AudioClip> overClip;
    };

    explicit GamePlayManager(Setup setup);

    // Raised once, when no tray shape fits the board after a placement.
    Event<> GameOver;
    // Raised when a move has ended: its placement and line clearing are done and the game-over
    // test has run (after GameOver when that ended the game).
    Event<> MoveEnded;

    bool Active() const { return _active; }
    // Switching off during a drag sends the shape back to its slot.
    void SetActive(bool value);
    bool IsOver() const { return _isOver; }
    void SetIsOver(bool value) { _isOver = value; }
    const Handle<Shape>& DraggingShape() const { return _draggingShape; }
    void SetDraggingShape(Handle<Shape> shape) { _draggingShape = std::move(shape); }
    Vec2 DraggingPoint() const { return _draggingPoint; }
    void SetDraggingPoint(Vec2 point) { _draggingPoint = point; }
    bool Dragging() const { return static_cast<bool>(_draggingShape); }
    // The pointer in the world, through the main camera.
    Vec2 MouseWorldPoint() const;
    // A member named Board would hide the class, hence Get.
    const Handle<Board>& GetBoard() const { return _board; }
    const Handle<ShapePool>& Pool() const { return _pool; }

    // True while a released shape is being placed: from the release until its lines are
    // cleared and the game-over test has run.
    bool Placing() const;
    // True while the lift of the current pick-up runs.
    bool Lifting() const { return _liftRoutine.IsRunning(); }
    // The shape of a press that waits for the running drop to end.
    Handle<Shape> PendingShape() const { return _pendingShape; }

    // One new shape for every empty tray slot, in slot order; the colour is drawn first.
    void AddRandomShapes();
    // A new shape from the template with these cells and colour, at the board's cell size.
    Handle<Shape> MakeShape(const std::vector<Coord>& cells, int color);
    int GetRandomShapeColor() const;
    const std::vector<Coord>& GetRandomShapeCoordinates() const;

    // Picks `shape` up for a key drag, as a press on it would, when it rests in a tray slot, the
    // controller takes input and nothing is dragged or placing; returns whether it did. A drag
    // step follows at once, and every step from then on moves the shape so its origin (its cell
    // (0, 0)) lands on `origin` (world), the lift included.
    bool KeyPickUp(const Handle<Shape>& shape, Vec2 origin);
    // Aims the key drag anew, with a drag step at once: the board previews the new aim in the
    // frame of the key.
    void KeyAim(Vec2 origin);
    // Lets the key drag go at once, after a drag step onto the aim, as a pointer released there
    // would: the drop starts, or the shape flies back to its slot.
    void KeyRelease();
    bool KeyDragging() const { return Dragging() && _dragSource == DragSource::Keys; }

    void ShapeOnPointerDown();
    void ShapeOnPointerDrag(Vec2 delta);
    void ShapeOnPointerUp();
    // The game-over test: the game is over when no tray shape fits the board. Runs after every
    // placement, and once for a game that comes back from the store.
    void TestGameOver();
    void OverTheGame();
    void PlaySoundClipIfCan(const std::shared_ptr<AudioClip>& clip, float volume) const;

    static constexpr float LIFT_OFFSET = 2.0f;
    static constexpr float LIFT_SPEED = 13.0f;
    static constexpr float DRAGGED_PIECE_SCALE = 0.9f;
    static constexpr float GAME_OVER_OPACITY = 0.5f;
    static constexpr float CLIP_VOLUME = AudioManager::EFFECT_VOLUME;

protected:
    // When created: builds the board if it is not built yet, then fills the tray. A tray
    // without slots throws InvalidOperationException.
    void Awake() override;
    // Every frame: pick-up, drag step, release.
    void Update() override;
    // When switched off: a running drag goes back to its slot.
    void OnDisable() override;

private:
    enum class DragSource { Pointer, Keys };

    // The lift, a routine on this component from the pick-up for about 1/13 s.
    Routine ShapePointerDownAnim();
    // The drop, a routine on this component from the release until the placement and the
    // game-over test are done, or at once when the shape goes back to its slot.
    Routine HandleShapeOnPointerUp();

    // The tray shape under the pointer, or none while the pointer is over a UI element that
    // takes pointer hits.
    Handle<Shape> ShapeUnderPointer() const;
    // The drag's point: the pointer in the world, or the key drag's point.
    Vec2 DragPointerPoint() const;
    // One step of the drag: the shape follows the drag's point and the board previews it.
    void DragStep();
    // The shape moved by `delta`, the drag's point now at `point`, and the board's preview.
    void MoveDraggingShape(Vec2 delta, Vec2 point);
    Handle<TileHolder> HolderOf(const Handle<Shape>& shape) const;
    void PickUp(const Handle<Shape>& shape);
    void Release();
    // Ends a drag without a routine: the shape goes back to its slot.
    void CancelDrag();
    void TryPendingPickUp();
    bool AnyTrayShapeFits() const;

    Handle<ShapePool> _pool;
    Handle<Board> _board;
    Template<Shape> _shapeTemplate;
    std::shared_ptr<ShapeProvider> _shapeProvider;
    std::shared_ptr<AudioClip> _returnShapeClip;
    std::shared_ptr<AudioClip> _overClip;
    bool _active = false;
    Vec2 _lastDragPoint;
    Handle<Shape> _draggingShape;
    Vec2 _draggingPoint;
    bool _isOver = false;
    RoutineHandle _liftRoutine;
    RoutineHandle _dropRoutine;
    Handle<Shape> _pendingShape;
    DragSource _dragSource = DragSource::Pointer;
    Vec2 _keyAim;
    Vec2 _keyPoint;
};
