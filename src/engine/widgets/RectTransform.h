#pragma once

#include "base/Vec2.h"
#include "base/Vec3.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/widgets/Rect.h"

#include <array>

class Canvas;

// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// Layout, in the parent's units: the anchors are fractions of the parent rectangle; the anchor
// box spans anchorMin..anchorMax; the rectangle's size is the anchor box's size plus sizeDelta;
// its pivot point (a fraction of its own size) sits at the anchor box's point at the pivot
// fraction, moved by anchoredPosition. With both anchors equal, sizeDelta is the size.
//
// The object's local scale (x, y) scales the rectangle and its children about its pivot; its
// position and rotation are not used by UI objects. A RectTransform without a parent
// RectTransform (and no Canvas on its own object) is laid out in a parent the size of the screen.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The rectangle in its own units, relative to its pivot: (-pivot * size, size).
    Rect GetRect() const;
    // Corners in screen pixels (origin bottom-left, y up), in the order bottom-left, top-left,
    // top-right, bottom-right, after every scale and the canvas's scale factor. A screen-space
    // canvas is drawn over the screen, so its world space is the screen in pixels.
    std::array<Vec3, 4> GetWorldCorners() const;
    // The axis-aligned screen rectangle the corners span (pixels, y up).
    Rect ScreenRect() const;
    // Stretches to the parent on both axes with no margins.
    void StretchToParent();

    // The nearest Canvas on this object or a parent, or null.
    Canvas* GetCanvas() const;
    // The parent rectangle this one is laid out in, or null when laid out in the screen.
    RectTransform* ParentRect() const;

    // Maps a point of this rectangle's units (pivot at the origin) to screen pixels.
    Vec2 LocalToScreen(Vec2 localPoint) const;
    // The canvas on this very object, if any.
    Canvas* OwnCanvas() const;

    // Where a rectangle lies: its pivot's point in screen pixels, screen pixels per own unit,
    // its size in own units and its pivot. The queries above lay out every parent up the
    // tree; a walk down a UI tree lays each rectangle out once from its parent's with
    // LayoutIn, with the same arithmetic, so both give the same numbers.
    struct Layout {
        Vec2 origin;
        Vec2 scale;
        Vec2 size;
        Vec2 pivot;
    };
    // Inside the parent rectangle's layout (null: inside the screen), or covering the screen
    // as `rootCanvas`, the root canvas on this object, when there is one.
    Layout LayoutIn(const Layout* parent, const Canvas* rootCanvas = nullptr) const;
    static Rect ScreenRectOf(const Layout& layout);

private:
    // Layout asks for the parent rectangle and the own canvas many times per query; both are
    // remembered until the parent or the component lists involved change.
    void RefreshLinks() const;

    mutable const GameObject* _linkedParent = nullptr;
    mutable size_t _linkedOwnCount = static_cast<size_t>(-1);
    mutable size_t _linkedParentCount = 0;
    mutable Handle<Canvas> _ownCanvas;
    mutable Handle<RectTransform> _parentRect;
};
