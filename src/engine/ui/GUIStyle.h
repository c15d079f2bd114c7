#pragma once

#include "common/Rgba.h"
#include "engine/ui/TextAnchor.h"

// How an immediate-mode GUI label is drawn. Font size in screen pixels.
struct GUIStyle {
    int fontSize = 14;
    Rgba textColor{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
};
