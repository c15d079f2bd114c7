/*
 * Builds the ready-made panel clips as plain values: the sampler keeps its own copies of the
 * endpoints, so a state stays usable after the factory call has returned.
 */
#include "engine/widgets/AnimatorState.h"

#include "engine/GameObject.h"
#include "engine/widgets/CanvasGroup.h"

#include <algorithm>

AnimatorState AnimatorState::FadeScale(std::string name, float fromAlpha, float toAlpha,
                                       float fromScale, float toScale, float length) {
    AnimatorState state;
    state.name = std::move(name);
    state.length = length;
    state.sample = [=](GameObject& object, float normalizedTime) {
        const float t = std::clamp(normalizedTime, 0.0f, 1.0f);
        // Quadratic ease-out, fast at first and flat at the end: halfway through, t = 0.5 gives
        // 0.75, so a show growing from 0.9 to 1 is already at scale 0.975.
        const float eased = 1 - (1 - t) * (1 - t);
        Handle<CanvasGroup> group = object.GetComponent<CanvasGroup>();
        if (!group)
            group = object.AddComponent<CanvasGroup>();
        group->alpha = fromAlpha + (toAlpha - fromAlpha) * eased;
        const float scale = fromScale + (toScale - fromScale) * eased;
        object.SetLocalScale({scale, scale, 1});
    };
    return state;
}

AnimatorState AnimatorState::PanelShow() {
    return FadeScale("Show", 0, 1, 0.9f, 1, PANEL_CLIP_LENGTH);
}

AnimatorState AnimatorState::PanelHide() {
    return FadeScale("Hide", 1, 0, 1, 0.9f, PANEL_CLIP_LENGTH);
}
