#pragma once

#include "base/Vec2.h"
#include "engine/Component.h"
#include "engine/widgets/Rect.h"

// The root of a screen-space UI tree, drawn over the world and scaled to the screen.
//
// Conventions of every UI tree:
// - Canvas units are logical pixels of the reference resolution (540 × 960 by default), y up,
//   origin at the bottom-left corner of the screen. One canvas unit is ScaleFactor() screen
//   pixels; the canvas covers the whole screen, so its size in canvas units is the screen size
//   divided by the scale factor.
// - In ScaleMode::MatchWidthOrHeight the scale factor blends the width and height ratios of the
//   screen to the reference in log space by matchWidthOrHeight (0 = width, 1 = height); in
//   ScaleMode::Expand it is the smaller ratio, so the canvas is at least the reference in both
//   directions and a layout made for the reference fits whole at any shape. On the 540 × 960
//   logical screen both give 1.
// - Canvases draw in ascending sortingOrder, equal orders in creation order; inside a canvas the
//   hierarchy draws depth-first, a parent before its children and later siblings on top.
// - A Canvas on an object below another canvas is part of that canvas's tree and is not a root.
// The object carrying the canvas needs a RectTransform; the canvas keeps it covering the screen.
class Canvas : public Component {
public:
    enum class ScaleMode { MatchWidthOrHeight, Expand };

    Vec2 referenceResolution{540, 960};
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    float ScaleFactor() const;
    // The canvas in its own units: (0, 0, screen width / scale, screen height / scale).
    Rect PixelRect() const;
    // Width and height in canvas units.
    Vec2 Size() const;
    // Whether no canvas sits above this one in the hierarchy.
    bool IsRootCanvas() const;

    // Every active root canvas of the current world in drawing order.
    static std::vector<Canvas*> RootCanvases();

protected:
    // When created: makes sure the object has a RectTransform.
    void Awake() override;
};
