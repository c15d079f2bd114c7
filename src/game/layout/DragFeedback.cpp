/*
 * Compares each frame's held shape and its look with the pair last applied, and repaints the
 * shape's pieces when either differs. Update derives the pair from the controller and the board;
 * Apply undoes the previous tint through Restore before it lays on the new one. The lists of
 * tinted pieces and markers record what has to be undone, so Apply fills them and Restore empties
 * them.
 */
#include "game/layout/DragFeedback.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/board/Board.h"
#include "game/control/GamePlayManager.h"
#include "game/shapes/Piece.h"
#include "game/shapes/Shape.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr int MARKER_PIXELS = 64;
constexpr Rgba MARKER_COLOR{1.0f, 0.30f, 0.32f, 1};

// A red rounded frame over a faint red face, one world unit across like a piece sprite.
std::shared_ptr<Sprite> MarkerSprite() {
    // Built on the first call and shared by the markers created afterwards.
    static const std::shared_ptr<Sprite> sprite = [] {
        // Painted at the first look at its pixels: a headless run paints nothing.
        auto texture = std::make_shared<Texture>(
            MARKER_PIXELS, MARKER_PIXELS, "BlockedMarker", [](Texture& marker) {
                const float size = MARKER_PIXELS;
                const float half = size * 0.5f - 1.5f, radius = size * 0.18f, rim = size * 0.085f;
                for (int y = 0; y < MARKER_PIXELS; ++y) {
                    for (int x = 0; x < MARKER_PIXELS; ++x) {
                        const float qx =
                            std::fabs(static_cast<float>(x) + 0.5f - size * 0.5f) - (half - radius);
                        const float qy =
                            std::fabs(static_cast<float>(y) + 0.5f - size * 0.5f) - (half - radius);
                        // Signed distance in pixels from the edge of the rounded square, negative
                        // inside. Near the centre it is about -30, which gives cover 1, frame 0
                        // and alpha 0.28; one pixel inside a straight edge it is -1, which gives
                        // frame 1 and alpha 1.
                        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                                              std::min(std::max(qx, qy), 0.0f) - radius;
                        const float cover = std::clamp(0.5f - outside, 0.0f, 1.0f);
                        const float frame = std::clamp(outside + rim + 0.5f, 0.0f, 1.0f);
                        const float alpha = cover * (0.28f + 0.72f * frame);
                        marker.SetPixel(
                            x, y, Rgba{MARKER_COLOR.r, MARKER_COLOR.g, MARKER_COLOR.b, alpha});
                    }
                }
            });
        texture->Apply();
        return Sprite::Create(texture, MARKER_PIXELS, {0.5f, 0.5f}, "BlockedMarker");
    }();
    return sprite;
}
} // namespace

void DragFeedback::Update() {
    const GamePlayManager* controller = _controller.Get();
    const Shape* shape = controller ? controller->DraggingShape().Get() : nullptr;
    const Board* board = shape ? controller->GetBoard().Get() : nullptr;
    const Look look = shape && board ? LookOf(*shape, *board) : Look::Normal;
    // Both parts are compared: a new shape can have the same look as the last one, and a shape
    // that has died can leave both handles empty while its old look still has to be undone.
    if (shape != _shape.Get() || look != _look)
        Apply(shape ? controller->DraggingShape() : Handle<Shape>(), look);
}

void DragFeedback::OnDisable() {
    Restore();
    // With the pair reset, the first Update after enabling tints a shape that is still held again.
    _shape = nullptr;
    _look = Look::Normal;
}

DragFeedback::Look DragFeedback::LookOf(const Shape& shape, const Board& board) const {
    if (board.MatchCoordinateForDragShape())
        return Look::OverSpot;
    return board.AnyPieceOverACell(shape) ? Look::Blocked : Look::Normal;
}

void DragFeedback::Apply(const Handle<Shape>& shape, Look look) {
    // Has to run before the colours are read below: going from OverSpot to Blocked, a piece would
    // otherwise record the 0.45 alpha as its own.
    Restore();
    _shape = shape;
    _look = look;
    // The pair is already stored here, so Update does not come back each frame for a Normal look.
    if (!shape || look == Look::Normal)
        return;
    for (const Handle<Piece>& piece : shape->Pieces()) {
        if (!piece)
            continue;
        const Rgba own = piece->ColorValue();
        _tinted.emplace_back(piece, own);
        piece->SetColorValue(
            Rgba{own.r, own.g, own.b, look == Look::OverSpot ? OVER_SPOT_ALPHA : BLOCKED_ALPHA});
        if (look != Look::Blocked)
            continue;
        GameObject& marker = World::Current().CreateObject(MARKER_NAME, &piece->Object());
        auto renderer = marker.AddComponent<SpriteRenderer>();
        renderer->sprite = MarkerSprite();
        renderer->sortingLayerName = "Front";
        renderer->sortingOrder = MARKER_SORTING_ORDER;
        _markers.emplace_back(&marker);
    }
}

// Pieces and markers that have died meanwhile are skipped. Both lists end up empty, so a second
// call changes nothing.
void DragFeedback::Restore() {
    for (const auto& [piece, own] : _tinted)
        if (piece)
            piece->SetColorValue(own);
    _tinted.clear();
    for (const Handle<GameObject>& marker : _markers)
        if (marker)
            World::Current().DestroyImmediate(*marker);
    _markers.clear();
}
