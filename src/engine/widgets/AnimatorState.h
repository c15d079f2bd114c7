#pragma once

#include <functional>
#include <string>

class GameObject;

// One named state of an Animator: a clip of `length` seconds that poses the animated object
// at a normalized time (0 at the start, 1 at the end). A looping clip wraps its time; one that
// does not loop holds its last pose while its normalized time runs on past 1.
struct AnimatorState {
    using Sampler = std::function<void(GameObject& object, float normalizedTime)>;

    std::string name;
    float length = 0.25f;
    bool loop = false;
    Sampler sample;

    // A fade of the object's CanvasGroup alpha (added when missing) together with a uniform
    // scale of the object, eased out; the panels' "Show" and "Hide".
    static AnimatorState FadeScale(std::string name, float fromAlpha, float toAlpha,
                                   float fromScale, float toScale, float length);
    // Fade in from 0 and grow from 0.9 to 1 in PANEL_CLIP_LENGTH.
    static AnimatorState PanelShow();
    // Fade out to 0 and shrink from 1 to 0.9 in PANEL_CLIP_LENGTH.
    static AnimatorState PanelHide();

    static constexpr float PANEL_CLIP_LENGTH = 0.25f;
};
