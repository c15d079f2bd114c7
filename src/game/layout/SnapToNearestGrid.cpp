/*
 * Waits for the level's board to be built, then changes the panel's height once so that its bottom
 * edge meets a cell line. Snap takes the panel's corner from screen to world space, finds the
 * closest tile there, picks that tile's upper or lower edge, and brings the line back to pixels
 * and then to canvas units.
 */
#include "game/layout/SnapToNearestGrid.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "game/board/Board.h"
#include "game/board/BoardTile.h"
#include "game/control/LevelManager.h"

#include <limits>

namespace Game {

namespace {
Handle<Board> LevelBoard() {
    auto level = LevelManager::Instance();
    return level ? level->GetBoard() : Handle<Board>();
}
} // namespace

RectTransform& SnapToNearestGrid::Rect() const {
    auto rect = GetComponent<RectTransform>();
    if (!rect)
        throw NullReferenceException("SnapToNearestGrid needs a RectTransform on " +
                                     Object().Name());
    return *rect;
}

float SnapToNearestGrid::ScreenWidthToCanvas(float width) const {
    auto canvas = GetComponentInParent<Canvas>();
    if (!canvas)
        throw NullReferenceException("SnapToNearestGrid found no canvas above " + Object().Name());
    return canvas->Size().y * width / static_cast<float>(Screen::Height());
}

void SnapToNearestGrid::Start() {
    StartRoutine(SnapEnumerator());
}

Routine SnapToNearestGrid::SnapEnumerator() {
    while (true) {
        // Looked up again each frame, because the level or its board may not exist yet when the
        // component starts.
        auto board = LevelBoard();
        if (board && board->Initialized())
            break;
        co_await NextFrame{};
    }
    Snap();
}

void SnapToNearestGrid::Snap() {
    RectTransform& rect = Rect();
    const auto corners = rect.GetWorldCorners();
    if (_edge != Edge::Bottom) {
        Log::Error("Not Implemented");
        return;
    }
    auto camera = Camera::Main();
    auto board = LevelBoard();
    if (!camera || !board)
        return;
    const Vec3 bottomLeft = corners[0];
    Vec3 p = camera->ScreenToWorldPoint(bottomLeft);
    Handle<BoardTile> nearest;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& tile : board->BoardTiles()) {
        if (!tile)
            continue;
        const Vec3 c = tile->Object().Position();
        const float dx = c.x - p.x, dy = c.y - p.y;
        // The squared distance is enough for comparing. With equal distances the earlier tile
        // stays, since the test is strict.
        const float distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            nearest = tile;
        }
    }
    if (!nearest)
        return;
    const float centreY = nearest->Object().Position().y;
    const float half = board->TileSize() * 0.5f;
    // With a tile centre at y 2 and tile size 1, a corner at 1.8 goes to 1.5 and one at 2.1 to
    // 2.5; exactly on the centre it goes up. Only y changes, so the way back to the screen keeps
    // the corner's depth.
    p.y = p.y < centreY ? centreY - half : centreY + half;
    const float snappedY = camera->WorldToScreenPoint(p).y;
    // Positive when the panel ends above the line, so it grows. A bottom at 120 px and a line at
    // 100 px give 20 px, which is 40 units on a canvas 1920 high and a screen 960 high.
    const float d = bottomLeft.y - snappedY;
    // Grown from the size delta's own height: a stretched panel's rectangle is taller than its
    // size delta, and adding the distance to the rectangle's height would overshoot the line.
    rect.sizeDelta = {rect.sizeDelta.x, rect.sizeDelta.y + ScreenWidthToCanvas(d)};
}

} // namespace Game
