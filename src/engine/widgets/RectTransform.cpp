/*
 * Turns anchors, sizes and scales into screen pixels by walking up the parent rectangles. SizeOf
 * gives a size in the rectangle's own units; FrameOf gives the pixel its pivot lands on and the
 * pixels per unit. Both recurse through ParentRect() until they reach a root canvas or a rectangle
 * laid out in the screen, and the public queries combine the two. No layout result is stored, so a
 * changed field shows in the next query; only the links found by RefreshLinks are kept.
 */
#include "engine/widgets/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/widgets/Canvas.h"

#include <algorithm>

namespace {

struct Frame {
    // Where the rectangle's pivot lands in screen pixels, and screen pixels per own unit.
    Vec2 origin;
    Vec2 scale;
};

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

} // namespace

void RectTransform::RefreshLinks() const {
    const GameObject* parent = Object().Parent();
    // The remembered own count starts at the largest size_t, which no real list reaches, so the
    // first call always looks the links up.
    const size_t ownCount = Object().Components().size();
    const size_t parentCount = parent ? parent->Components().size() : 0;
    // Destroying a component removes it from its object's list, so the counts catch removals.
    if (parent == _linkedParent && ownCount == _linkedOwnCount && parentCount == _linkedParentCount)
        return;
    _linkedParent = parent;
    _linkedOwnCount = ownCount;
    _linkedParentCount = parentCount;
    _ownCanvas = GetComponent<Canvas>();
    _parentRect = parent ? parent->GetComponent<RectTransform>() : Handle<RectTransform>();
}

Canvas* RectTransform::OwnCanvas() const {
    RefreshLinks();
    return _ownCanvas.Get();
}

RectTransform* RectTransform::ParentRect() const {
    RefreshLinks();
    // An own canvas ends the walk: the rectangle is laid out in the screen even when its parent
    // object has a RectTransform.
    if (_ownCanvas)
        return nullptr;
    return _parentRect.Get();
}

Canvas* RectTransform::GetCanvas() const {
    return GetComponentInParent<Canvas>().Get();
}

// Declared early because ParentSize and SizeOf call each other, one step up the hierarchy per
// round.
static Vec2 SizeOf(const RectTransform& rect);

// The parent's size in its own units, the screen when laid out in the screen.
static Vec2 ParentSize(const RectTransform& rect) {
    if (RectTransform* parent = rect.ParentRect())
        return SizeOf(*parent);
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

static Vec2 SizeOf(const RectTransform& rect) {
    // A canvas always covers the screen.
    if (Canvas* canvas = rect.OwnCanvas())
        if (canvas->IsRootCanvas())
            return canvas->Size();
    const Vec2 parent = ParentSize(rect);
    // With a parent 540 wide, anchors 0 and 1 and a sizeDelta of -40, the width is 540 × 1 - 40 =
    // 500.
    return Mul(parent, rect.anchorMax - rect.anchorMin) + rect.sizeDelta;
}

// Maps the rectangle's own units (pivot at the origin) to screen pixels.
static Frame FrameOf(const RectTransform& rect) {
    const Vec3 localScale = rect.Object().LocalScale();
    const Vec2 ownScale{localScale.x, localScale.y};
    if (Canvas* canvas = rect.OwnCanvas()) {
        if (canvas->IsRootCanvas()) {
            const float factor = canvas->ScaleFactor();
            const Vec2 size = canvas->Size();
            // The canvas starts at the screen's corner, so its pivot lies size × pivot units in,
            // turned to pixels by the factor: 1080 × 0.5 × 0.5 = 270. Its own anchors and local
            // scale play no part.
            return {Vec2{size.x * rect.pivot.x, size.y * rect.pivot.y} * factor,
                    Vec2{factor, factor}};
        }
    }
    // Without a parent rectangle, one unit is one pixel and the origin is the screen's bottom-left
    // corner.
    Frame parentFrame{{0, 0}, {1, 1}};
    Vec2 parentSize{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    Vec2 parentPivot{0, 0};
    if (RectTransform* parent = rect.ParentRect()) {
        parentFrame = FrameOf(*parent);
        parentSize = SizeOf(*parent);
        parentPivot = parent->pivot;
    }
    // The parent's rectangle in its own units starts at -pivot × size.
    const Vec2 parentMin = -Mul(parentPivot, parentSize);
    // A parent 400 wide with pivot 0.5 spans -200 to 200. Both anchors at 1 give 200, and an
    // anchoredPosition of -30 puts the pivot at 170.
    const Vec2 anchorLow = parentMin + Mul(parentSize, rect.anchorMin);
    const Vec2 anchorHigh = parentMin + Mul(parentSize, rect.anchorMax);
    const Vec2 pivotInParent =
        anchorLow + Mul(anchorHigh - anchorLow, rect.pivot) + rect.anchoredPosition;
    // The own scale goes into the scale but not the origin, so the pivot stays put while the
    // rectangle and its children grow around it.
    return {parentFrame.origin + Mul(pivotInParent, parentFrame.scale),
            Mul(parentFrame.scale, ownScale)};
}

Rect RectTransform::GetRect() const {
    const Vec2 size = SizeOf(*this);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::LocalToScreen(Vec2 localPoint) const {
    const Frame frame = FrameOf(*this);
    return frame.origin + Mul(localPoint, frame.scale);
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect rect = GetRect();
    // One frame serves all four corners, so the hierarchy is not walked again for each.
    const Frame frame = FrameOf(*this);
    auto at = [&](float x, float y) {
        const Vec2 p = frame.origin + Mul(Vec2{x, y}, frame.scale);
        return Vec3{p.x, p.y, 0};
    };
    return {at(rect.XMin(), rect.YMin()), at(rect.XMin(), rect.YMax()),
            at(rect.XMax(), rect.YMax()), at(rect.XMax(), rect.YMin())};
}

Rect RectTransform::ScreenRect() const {
    const auto corners = GetWorldCorners();
    // A negative scale swaps left with right or bottom with top, so the extremes are searched for;
    // width and height come out non-negative.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}
