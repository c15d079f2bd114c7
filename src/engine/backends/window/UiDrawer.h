#pragma once

#include "engine/backends/window/SdlDeleter.h"
#include "engine/widgets/UIDrawItem.h"

#include <cstddef>
#include <vector>

class SdlPainter;
class TextCache;
class World;

// The screen-space pass, above the world: the UI draw list (canvas images with their fills and
// slices, text labels) and the immediate-mode GUI labels, in the list's order.
class UiDrawer {
public:
    explicit UiDrawer(TextCache& text) : _text(text) {}

    // Runs inside Present, after the world pass.
    void Draw(World& world, const SdlPainter& painter);
    size_t LastDrawCount() const { return _lastDrawCount; }

private:
    void DrawImage(const UIDrawItem& item, const SdlPainter& painter);
    void DrawText(const UIDrawItem& item, const SdlPainter& painter);
    void DrawRadial(SDL_Texture* texture, const SDL_Rect& source, int textureWidth,
                    int textureHeight, const SDL_FRect& target, float fill, Rgba colour,
                    const SdlPainter& painter);

    TextCache& _text;
    size_t _lastDrawCount = 0;
    std::vector<SDL_Vertex> _vertices;
};
