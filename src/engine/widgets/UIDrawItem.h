#pragma once

#include "base/Rgba.h"
#include "engine/Handle.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Rect.h"
#include "engine/widgets/TextAnchor.h"

#include <memory>
#include <string>

class Graphic;
class Sprite;

// One thing to draw in the screen-space pass, already laid out. Everything is in screen
// pixels with the origin at the bottom-left corner and y up (the logical screen, 540 × 960); a
// backend flips y for its own surface.
struct UIDrawItem {
    enum class Kind : int { Image = 0, Text = 1, Label = 2 };

    Kind kind = Kind::Image;
    // The drawn rectangle (after every scale, the canvas's included).
    Rect rect;
    // Colour with the CanvasGroup alphas multiplied into a.
    Rgba color{1, 1, 1, 1};
    // Screen pixels per canvas unit of the item's canvas (1 for GUI labels); sliced borders are
    // border × this many pixels.
    float scale = 1;

    // Image: the sprite (none: a plain rectangle of the colour) and how to fill the rectangle.
    std::shared_ptr<Sprite> sprite;
    Image::Type imageType = Image::Type::Simple;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool preserveAspect = false;

    // Text and Label: wrapped at the rectangle's width, placed by alignment; font size in
    // screen pixels.
    std::string text;
    int fontSize = 0;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    // The component that made the item; none for GUI labels.
    Handle<Graphic> source;
};
