#pragma once

struct UIDrawItem;
class CanvasPainter;
class World;

// The screen-space pass on the canvas, above the world: the UI draw list (images with their
// fills and slices, text labels) and the immediate-mode GUI labels, in the list's order.
class CanvasUiDrawer {
public:
    // Runs inside Present, after the world pass.
    void Draw(World& world, CanvasPainter& painter);

private:
    void DrawImage(const UIDrawItem& item, CanvasPainter& painter);
    void DrawText(const UIDrawItem& item, CanvasPainter& painter);
};
