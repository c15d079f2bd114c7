#pragma once

#include "engine/widgets/GUILabel.h"
#include "engine/widgets/GUIStyle.h"
#include "engine/widgets/Rect.h"

#include <string>
#include <vector>

// The immediate-mode GUI, called from OnGUI hooks. GUI space is the screen in pixels with the
// origin at the top-left corner and y down. What was drawn is kept as data for the frame it was
// drawn in: Labels() returns the labels of the current frame only (an earlier frame's are
// dropped by the first label of a later frame, and are not returned meanwhile).
class GUI {
public:
    static void Label(Rect rect, const std::string& text, const GUIStyle& style = {});
    static std::vector<GUILabel> Labels();
    static void Clear();
};
