/*
 * Collects the labels of a single frame in one shared list; Label empties a stale list before
 * adding, while Labels only hides it.
 */
#include "engine/widgets/GUI.h"

#include "engine/World.h"

namespace {
std::vector<GUILabel> labels;

int64_t CurrentFrame() {
    World* world = World::CurrentOrNull();
    return world ? world->FrameCount() : 0;
}
} // namespace

void GUI::Label(Rect rect, const std::string& text, const GUIStyle& style) {
    const int64_t frame = CurrentFrame();
    // Labels in the list share one frame number, so checking the first is enough.
    if (!labels.empty() && labels.front().frame != frame)
        labels.clear();
    labels.push_back({rect, text, style, frame});
}

std::vector<GUILabel> GUI::Labels() {
    if (!labels.empty() && labels.front().frame != CurrentFrame())
        return {};
    return labels;
}

void GUI::Clear() {
    labels.clear();
}
