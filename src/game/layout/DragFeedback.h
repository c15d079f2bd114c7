#pragma once

#include "base/Rgba.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <utility>
#include <vector>

class Board;
class GameObject;
class GamePlayManager;
class Piece;
class Shape;

// How the held shape looks while dragged, beside the board's own drop preview: over a spot
// where it fits it turns see-through so the preview beneath stays readable; over the board
// where it cannot go it dims and each piece wears a red frame. Every piece gets its own tint
// back, and loses its frame, in the frame in which the shape leaves the board, finds a spot or
// is let go.
class DragFeedback : public Component {
public:
    enum class Look { Normal, OverSpot, Blocked };

    explicit DragFeedback(Handle<GamePlayManager> controller) : _controller(controller) {}

    Look CurrentLook() const { return _look; }

    static constexpr float OVER_SPOT_ALPHA = 0.45f;
    static constexpr float BLOCKED_ALPHA = 0.55f;
    static constexpr int MARKER_SORTING_ORDER = 50;
    static inline const char* MARKER_NAME = "BlockedMarker";

protected:
    // Every frame, after the drag controller's step (it is created after it): the held shape's
    // tint follows the board's match of this frame.
    void Update() override;
    // When switched off or destroyed: the pieces get their tint back.
    void OnDisable() override;

private:
    Look LookOf(const Shape& shape, const Board& board) const;
    void Apply(const Handle<Shape>& shape, Look look);
    void Restore();

    Handle<GamePlayManager> _controller;
    Handle<Shape> _shape;
    Look _look = Look::Normal;
    // The tinted pieces with the tint each had before.
    std::vector<std::pair<Handle<Piece>, Rgba>> _tinted;
    // The red frames, children of the blocked pieces.
    std::vector<Handle<GameObject>> _markers;
};
