#pragma once

#include "base/Rgba.h"
#include "engine/widgets/TextAnchor.h"

// How an immediate-mode GUI label is drawn. Font size in screen pixels.
struct GUIStyle {
    int fontSize = 14;
    Rgba textColor{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
};
