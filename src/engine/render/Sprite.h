#pragma once

#include "base/Vec2.h"

#include <memory>
#include <string>

class Texture;

// A rectangle of a texture with a pivot and a pixels-per-unit scale: its world size is the
// rectangle's pixel size divided by pixelsPerUnit.
class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                          Vec2 pivot = {0.5f, 0.5f}, std::string name = "");

    std::shared_ptr<Texture> texture;
    // Pixel rectangle inside the texture.
    float rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;
    // 0..1 inside the rectangle, (0.5, 0.5) at its centre.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    std::string name;
    // Screen-space UI draws 9-sliced sprites with borders of this many pixels.
    float border = 0;

    Vec2 WorldSize() const { return {rectWidth / pixelsPerUnit, rectHeight / pixelsPerUnit}; }
};
