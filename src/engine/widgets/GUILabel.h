#pragma once

#include "engine/widgets/GUIStyle.h"
#include "engine/widgets/Rect.h"

#include <cstdint>
#include <string>

// One label drawn in a GUI pass. rect is in GUI space: screen pixels, origin at the top-left,
// y down.
struct GUILabel {
    Rect rect;
    std::string text;
    GUIStyle style;
    int64_t frame = 0;
};
