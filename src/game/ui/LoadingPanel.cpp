/*
 * Adds two things to the base transitions: a playback speed passed through to the animator, and
 * hit blocking on the canvas group, switched after each base call.
 */
#include "game/ui/LoadingPanel.h"

#include "engine/GameObject.h"
#include "engine/widgets/Animator.h"
#include "engine/widgets/CanvasGroup.h"

float LoadingPanel::Speed() const {
    return anim ? anim->Speed() : 1.0f;
}

void LoadingPanel::SetSpeed(float value) {
    if (anim)
        anim->SetSpeed(value);
}

// The base call comes first: a rejected transition throws before the panel's hits change.
void LoadingPanel::Show(bool animate, Action completed) {
    ShowHidable::Show(animate, std::move(completed));
    SetTakesHits(true);
}

void LoadingPanel::Hide(bool animate, Action completed) {
    ShowHidable::Hide(animate, std::move(completed));
    SetTakesHits(false);
}

void LoadingPanel::SetTakesHits(bool value) {
    // Without a canvas group the transitions still run and only the hit switch is skipped.
    if (Handle<CanvasGroup> group = Object().GetComponent<CanvasGroup>())
        group->blocksRaycasts = value;
}
