#include "game/control/GamePlayManager.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/widgets/EventSystem.h"
#include "game/board/Board.h"
#include "game/routines/SimpleRoutine.h"
#include "game/shapes/PieceSprites.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapePool.h"
#include "game/shapes/ShapeProvider.h"
#include "game/shapes/TileHolder.h"
#include "game/storage/AudioManager.h"

#include <algorithm>

GamePlayManager::GamePlayManager(Setup setup)
    : _pool(std::move(setup.pool)), _board(std::move(setup.board)),
      _shapeTemplate(std::move(setup.shapeTemplate)),
      _shapeProvider(std::move(setup.shapeProvider)),
      _returnShapeClip(std::move(setup.returnShapeClip)), _overClip(std::move(setup.overClip)) {}

void GamePlayManager::SetActive(bool value) {
    // Update stops handling input once inactive and would miss the release, so a drag in progress
    // is ended here and its shape goes back.
    if (!value && Dragging())
        CancelDrag();
    _active = value;
}

Vec2 GamePlayManager::MouseWorldPoint() const {
    const Vec2 screen = Input::MousePosition();
    Handle<Camera> camera = Camera::Main();
    // Without a main camera the screen position is used unconverted.
    if (!camera)
        return screen;
    const Vec3 world = camera->ScreenToWorldPoint(Vec3{screen.x, screen.y, 0});
    return Vec2{world.x, world.y};
}

bool GamePlayManager::Placing() const {
    return _dropRoutine.IsRunning() || (_board && _board->IsPlacing());
}

void GamePlayManager::Awake() {
    if (!_board || !_pool || !_shapeTemplate || !_shapeProvider)
        throw InvalidOperationException(
            "GamePlayManager needs a board, a tray, a shape template and a shape table");
    if (_pool->Holders().empty())
        throw InvalidOperationException("GamePlayManager needs a tray with at least one slot");
    // The refill builds shapes with the board's cell size, which exists only once the grid is.
    _board->Init();
    AddRandomShapes();
}

void GamePlayManager::AddRandomShapes() {
    const auto& holders = _pool->Holders();
    const auto empty =
        std::count_if(holders.begin(), holders.end(), [](const Handle<TileHolder>& holder) {
            // Slots whose handle is null are not counted; a tray of three live slots with one
            // shape gets two new ones.
            return holder && !holder->GetShape();
        });
    for (long i = 0; i < empty; ++i) {
        const int color = GetRandomShapeColor();
        _pool->AddShape(MakeShape(GetRandomShapeCoordinates(), color));
    }
}

Handle<Shape> GamePlayManager::MakeShape(const std::vector<Coord>& cells, int color) {
    Handle<Shape> shape = _shapeTemplate.Instantiate();
    shape->Init(InitParams{cells, color, _board->TileSize(), _board->Spacing()});
    return shape;
}

int GamePlayManager::GetRandomShapeColor() const {
    const auto sprites = PieceSprites::DEFAULT();
    return Random::Range(0, static_cast<int>(sprites->Count()));
}

const std::vector<Coord>& GamePlayManager::GetRandomShapeCoordinates() const {
    return _shapeProvider->GetRandomShape();
}

void GamePlayManager::Update() {
    if (!_active || _isOver)
        return;
    if (Input::GetMouseButtonDown(0) && !Dragging()) {
        Handle<Shape> shape = ShapeUnderPointer();
        if (!shape) {
            // A press away from the tray's shapes also withdraws an earlier press that was still
            // waiting.
            _pendingShape = nullptr;
            return;
        }
        if (Placing()) {
            _pendingShape = shape;
            return;
        }
        PickUp(shape);
    }
    if (_pendingShape && !Placing())
        TryPendingPickUp();
    if (Dragging())
        DragStep();
    // Testing that the button is not held, besides its release, also ends a drag whose release
    // frame was missed. Key drags are left alone here and end in KeyRelease.
    if (Dragging() && _dragSource == DragSource::Pointer &&
        (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)))
        Release();
}

void GamePlayManager::OnDisable() {
    if (Dragging())
        CancelDrag();
    _pendingShape = nullptr;
}

bool GamePlayManager::KeyPickUp(const Handle<Shape>& shape, Vec2 origin) {
    if (!_active || _isOver || Dragging() || Placing() || !HolderOf(shape))
        return false;
    // Source, aim and point must be set before PickUp, which already reads DragPointerPoint.
    _dragSource = DragSource::Keys;
    _keyAim = origin;
    // Where a finger would hold the shape once lifted onto the aim.
    _keyPoint = origin - Vec2{0, LIFT_OFFSET};
    PickUp(shape);
    DragStep();
    return true;
}

void GamePlayManager::KeyAim(Vec2 origin) {
    _keyAim = origin;
    if (KeyDragging())
        DragStep();
}

void GamePlayManager::KeyRelease() {
    if (!KeyDragging())
        return;
    // The lift may have moved the shape since the last aim, so one more step puts it back on the
    // aim before the drop is judged.
    DragStep();
    Release();
}

void GamePlayManager::DragStep() {
    // The key drag's point moves by the gap between the shape's origin and the aim, so the
    // step lands the origin on the aim.
    if (_dragSource == DragSource::Keys)
        _keyPoint = _lastDragPoint + (_keyAim - _draggingShape->Object().Position().ToVec2());
    // The point is worked out once a step: moving the shape moves no camera.
    const Vec2 point = DragPointerPoint();
    MoveDraggingShape(point - _lastDragPoint, point);
    _lastDragPoint = point;
}

void GamePlayManager::ShapeOnPointerDown() {
    _draggingShape->SetIsFront(true);
    _draggingPoint = DragPointerPoint();
    _board->OnStartDragShape(_draggingShape);
    _liftRoutine = StartRoutine(ShapePointerDownAnim());
}

Routine GamePlayManager::ShapePointerDownAnim() {
    // A copy of the handle, so that the steps below can tell when the drag has ended or passed to
    // another shape.
    const Handle<Shape> shape = _draggingShape;
    if (!shape)
        co_return;
    const Vec3 startScale = shape->Object().LocalScale();
    const float startPieceScale = shape->PieceScale();
    // Captured by reference below; it lives in this routine's frame, which lasts while the lift is
    // awaited.
    float offset = 0;
    // Built into a named routine first: a temporary inside the co_await expression would be
    // destroyed twice by g++ 12.
    Routine lift = SimpleRoutine::MoveTowardsEnumerator(
        0, 1,
        [this, shape, startScale, startPieceScale, &offset](float t) {
            if (!shape || _draggingShape != shape)
                return;
            shape->Object().SetLocalScale(startScale + (Vec3{1, 1, 1} - startScale) * t);
            shape->SetPieceScale(startPieceScale + (DRAGGED_PIECE_SCALE - startPieceScale) * t);
            // The offset grows by each step's progress value, not by its increase.
            offset = std::min(offset + t, LIFT_OFFSET);
            // Set outright from the latest drag point, so the lift follows a moving finger. Once
            // it ends, drag steps add only differences and the reached offset remains.
            shape->Object().SetPosition(Vec3{_draggingPoint.x, _draggingPoint.y + offset, 0});
        },
        nullptr, LIFT_SPEED);
    co_await lift;
}

void GamePlayManager::ShapeOnPointerDrag(Vec2 delta) {
    MoveDraggingShape(delta, DragPointerPoint());
}

void GamePlayManager::MoveDraggingShape(Vec2 delta, Vec2 point) {
    GameObject& object = _draggingShape->Object();
    object.SetPosition(object.Position() + Vec3{delta.x, delta.y, 0});
    _draggingPoint = point;
    _board->OnDragShape();
}

void GamePlayManager::ShapeOnPointerUp() {
    if (Dragging())
        Release();
}

Routine GamePlayManager::HandleShapeOnPointerUp() {
    // Works on its own copy, because Release clears _draggingShape right after starting this
    // routine.
    const Handle<Shape> shape = _draggingShape;
    if (!shape)
        co_return;
    if (_board->CanPlaceDraggingShape()) {
        // The tray is updated before the placement is awaited, and refilled only when its last
        // shape has gone: placing one of three leaves two.
        _pool->RemoveShape(shape);
        if (_pool->Shapes().empty())
            AddRandomShapes();
        Routine placement = _board->HandlePlaceDragShape();
        co_await placement;
        // Judged after the placement, on the board as it then stands. It precedes MoveEnded, so
        // listeners already find the game marked as over, and a waiting press is then refused.
        TestGameOver();
        MoveEnded.Raise();
        TryPendingPickUp();
    } else {
        // Nothing is awaited on this path, so the routine ends at once and does not hold up the
        // next pick-up while the shape flies back.
        shape->SetIsFront(false);
        _board->ClearDragShape();
        PlaySoundClipIfCan(_returnShapeClip, CLIP_VOLUME);
        _pool->ReturnShapeWithAnim(shape);
        _draggingShape = nullptr;
    }
}

void GamePlayManager::TestGameOver() {
    if (!AnyTrayShapeFits())
        OverTheGame();
}

void GamePlayManager::OverTheGame() {
    if (_isOver)
        return;
    PlaySoundClipIfCan(_overClip, CLIP_VOLUME);
    for (const Handle<Shape>& shape : _pool->Shapes())
        shape->SetOpacity(GAME_OVER_OPACITY);
    // Set before the event, so listeners that look at the state see a finished game; the check
    // above keeps the event from being raised twice.
    _isOver = true;
    GameOver.Raise();
}

void GamePlayManager::PlaySoundClipIfCan(const std::shared_ptr<AudioClip>& clip,
                                         float volume) const {
    AudioManager::PlayEffect(clip, volume);
}

Handle<Shape> GamePlayManager::ShapeUnderPointer() const {
    // A press on a button, a dialog or the ad overlay belongs to the UI, not to the tray
    // shape beneath it.
    if (EventSystem::IsPointerOverGameObject(Input::FirstTouchId()))
        return nullptr;
    Handle<BoxCollider2D> collider = Physics2D::OverlapPoint(MouseWorldPoint());
    if (!collider)
        return nullptr;
    // A collider without a Shape gives an empty handle, which HolderOf answers with null.
    Handle<Shape> shape = collider->GetComponent<Shape>();
    // Only a shape resting in a slot of this tray can be picked up.
    return HolderOf(shape) ? shape : nullptr;
}

Vec2 GamePlayManager::DragPointerPoint() const {
    return _dragSource == DragSource::Keys ? _keyPoint : MouseWorldPoint();
}

Handle<TileHolder> GamePlayManager::HolderOf(const Handle<Shape>& shape) const {
    if (!shape)
        return nullptr;
    for (const Handle<TileHolder>& holder : _pool->Holders())
        if (holder && holder->GetShape() == shape)
            return holder;
    return nullptr;
}

void GamePlayManager::PickUp(const Handle<Shape>& shape) {
    // A shape still growing into or flying back to its slot stops doing so: the lift takes
    // over from where it is, and the slot's animation cannot snap it back under the finger.
    if (Handle<TileHolder> holder = HolderOf(shape))
        holder->StopAllRoutines();
    _pendingShape = nullptr;
    // ShapeOnPointerDown works on _draggingShape, so it is set first. Taking the current point as
    // the last one makes the first pointer step start from no movement, so the shape does not
    // jump.
    _draggingShape = shape;
    ShapeOnPointerDown();
    _lastDragPoint = DragPointerPoint();
}

void GamePlayManager::Release() {
    // Stopped first, so the lift cannot move the shape again while it is being placed or returned.
    StopRoutine(_liftRoutine);
    _dropRoutine = StartRoutine(HandleShapeOnPointerUp());
    _draggingShape = nullptr;
    // Back to the default, so the next drag follows the pointer unless KeyPickUp says otherwise.
    _dragSource = DragSource::Pointer;
}

void GamePlayManager::CancelDrag() {
    StopRoutine(_liftRoutine);
    const Handle<Shape> shape = _draggingShape;
    _draggingShape = nullptr;
    _dragSource = DragSource::Pointer;
    if (!shape)
        return;
    shape->SetIsFront(false);
    // Board and tray are tested because OnDisable can lead here while either is missing.
    if (_board)
        _board->ClearDragShape();
    Handle<TileHolder> holder = _pool ? HolderOf(shape) : nullptr;
    if (!holder)
        return;
    // A holder that is not active gets its shape back directly, without the animation.
    if (holder->IsActiveAndEnabled())
        holder->ReturnShapeWithAnim();
    else
        holder->ReturnShape();
}

// Does not test Placing itself: Update does so before calling, and the drop routine calls it as
// its last step.
void GamePlayManager::TryPendingPickUp() {
    const Handle<Shape> pending = _pendingShape;
    // Cleared before the checks, so a press that fails them is dropped and not tried again in a
    // later frame.
    _pendingShape = nullptr;
    // The press was made on the shape; a finger that moved on while the drop ran still holds
    // it, and the lift brings the shape to wherever the finger is now.
    if (!pending || !_active || _isOver || Dragging() || !Input::GetMouseButton(0))
        return;
    // The shape may have left its slot while the drop ran.
    if (HolderOf(pending))
        PickUp(pending);
}

bool GamePlayManager::AnyTrayShapeFits() const {
    // The slots are asked in place: the test runs after every move, and the list of shapes
    // would be made and freed each time.
    for (const Handle<TileHolder>& holder : _pool->Holders()) {
        const TileHolder* slot = holder.Get();
        if (!slot)
            continue;
        if (const Handle<Shape>& shape = slot->GetShape();
            shape && _board->CanPlaceShapeAnyWhere(shape))
            return true;
    }
    return false;
}
