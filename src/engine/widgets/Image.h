#pragma once

#include "engine/widgets/Graphic.h"

#include <memory>

class Sprite;

// A picture stretched over its rectangle and tinted by colour; without a sprite it is a plain
// rectangle of its colour. Sliced images keep the sprite's border (Sprite::border, in texture
// pixels, drawn at one canvas unit per pixel) unscaled at the corners. Filled images show only
// fillAmount (0..1) of the picture: horizontal fills grow from the left (origin 0) or the right
// (origin 1), vertical fills from the bottom (0) or the top (1), radial fills clockwise from
// the top. Images take pointer hits over their whole rectangle, whatever the fill.
class Image : public Graphic {
public:
    enum class Type : int { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    Image() : Graphic(true) {}
    explicit Image(std::shared_ptr<Sprite> picture, Rgba tint = {1, 1, 1, 1})
        : Graphic(true), sprite(std::move(picture)) {
        color = tint;
    }

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool preserveAspect = false;
};
