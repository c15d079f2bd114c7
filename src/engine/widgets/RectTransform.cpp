/*
 * Turns anchors, pivot, offset and size into screen pixels. Each query climbs to the topmost
 * rectangle or a root canvas, then applies LayoutIn on the way back down, every result serving as
 * parent for the next. Computed layouts are not kept between queries, so a changed field shows in
 * the next one. Only the links to the own canvas and parent rectangle are remembered, and
 * RefreshLinks checks them before each use.
 */
#include "engine/widgets/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/widgets/Canvas.h"

#include <algorithm>

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Every rectangle up the tree laid out once, from the top down.
RectTransform::Layout LayoutOf(const RectTransform& rect) {
    if (Canvas* canvas = rect.OwnCanvas(); canvas && canvas->IsRootCanvas())
        return rect.LayoutIn(nullptr, canvas);
    if (RectTransform* parent = rect.ParentRect()) {
        const RectTransform::Layout parentLayout = LayoutOf(*parent);
        return rect.LayoutIn(&parentLayout);
    }
    // Also reached by a canvas that is not a root one, since ParentRect gives null for any object
    // with its own canvas.
    return rect.LayoutIn(nullptr);
}

} // namespace

void RectTransform::RefreshLinks() const {
    const GameObject* parent = Object().Parent();
    // The remembered own count starts at the largest size_t, which no list reaches, so the first
    // call resolves the links even for an object without a parent.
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
    if (_ownCanvas)
        return nullptr;
    return _parentRect.Get();
}

Canvas* RectTransform::GetCanvas() const {
    return GetComponentInParent<Canvas>().Get();
}

RectTransform::Layout RectTransform::LayoutIn(const Layout* parent,
                                              const Canvas* rootCanvas) const {
    // A root canvas always covers the screen.
    if (rootCanvas) {
        // Anchors, sizeDelta and local scale play no part here. With size 1080 × 1920, factor 0.5
        // and a centred pivot, the origin is (270, 480).
        const float factor = rootCanvas->ScaleFactor();
        const Vec2 size = rootCanvas->Size();
        return {Vec2{size.x * pivot.x, size.y * pivot.y} * factor, Vec2{factor, factor},
                rootCanvas->Size(), pivot};
    }
    const Vec3 localScale = Object().LocalScale();
    const Vec2 ownScale{localScale.x, localScale.y};
    Vec2 parentOrigin{0, 0};
    Vec2 parentScale{1, 1};
    Vec2 parentSize{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    Vec2 parentPivot{0, 0};
    if (parent) {
        parentOrigin = parent->origin;
        parentScale = parent->scale;
        parentSize = parent->size;
        parentPivot = parent->pivot;
    }
    // The parent's rectangle in its own units starts at -pivot × size.
    const Vec2 parentMin = -Mul(parentPivot, parentSize);
    // On one axis, a parent of size 400 with pivot 0.5 starts at -200; anchors 0.25 and 0.75 then
    // give -100 and 100, and a sizeDelta of 20 makes the size 220.
    const Vec2 anchorLow = parentMin + Mul(parentSize, anchorMin);
    const Vec2 anchorHigh = parentMin + Mul(parentSize, anchorMax);
    const Vec2 pivotInParent = anchorLow + Mul(anchorHigh - anchorLow, pivot) + anchoredPosition;
    // The own scale goes into the scale but not into the origin or size, so scaling leaves the
    // pivot's point where it is.
    return {parentOrigin + Mul(pivotInParent, parentScale), Mul(parentScale, ownScale),
            Mul(parentSize, anchorMax - anchorMin) + sizeDelta, pivot};
}

Rect RectTransform::ScreenRectOf(const Layout& layout) {
    // The rectangle in its own units is (-pivot × size, size); its corners mapped to pixels.
    const Vec2 size = layout.size;
    const float xMin = -layout.pivot.x * size.x;
    const float yMin = -layout.pivot.y * size.y;
    const Rect own{xMin, yMin, size.x, size.y};
    const Vec2 low = layout.origin + Mul(Vec2{own.XMin(), own.YMin()}, layout.scale);
    const Vec2 high = layout.origin + Mul(Vec2{own.XMax(), own.YMax()}, layout.scale);
    // A negative scale swaps the two corners; sorting them keeps width and height from going
    // negative. Origin 50, pivot 0, size 100 and scale -1 give 50 and -50, hence x = -50 and width
    // 100.
    const float minX = std::min(low.x, high.x);
    const float maxX = std::max(low.x, high.x);
    const float minY = std::min(low.y, high.y);
    const float maxY = std::max(low.y, high.y);
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect RectTransform::GetRect() const {
    const Vec2 size = LayoutOf(*this).size;
    // The size needs the climb because stretched anchors follow the parent.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::LocalToScreen(Vec2 localPoint) const {
    const Layout layout = LayoutOf(*this);
    return layout.origin + Mul(localPoint, layout.scale);
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    const Layout layout = LayoutOf(*this);
    const Vec2 size = layout.size;
    const Rect rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    auto at = [&](float x, float y) {
        const Vec2 p = layout.origin + Mul(Vec2{x, y}, layout.scale);
        return Vec3{p.x, p.y, 0};
    };
    return {at(rect.XMin(), rect.YMin()), at(rect.XMin(), rect.YMax()),
            at(rect.XMax(), rect.YMax()), at(rect.XMax(), rect.YMin())};
}

Rect RectTransform::ScreenRect() const {
    return ScreenRectOf(LayoutOf(*this));
}

void RectTransform::StretchToParent() {
    // With no offset, the pivot lands on the same fraction of the parent, so the rectangle fills
    // it whatever the pivot; pivot and local scale stay unchanged.
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}
