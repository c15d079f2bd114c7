/*
 * Combines the enabled groups on an object and its ancestors, walking up to the root on each call:
 * alphas multiply, while a single refusing group settles raycasts or interaction for everything
 * below it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

// Alphas of 0.5 here and 0.5 on the parent give 0.25; without groups the result is 1.
float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->Parent())
        for (const auto& group : o->GetComponents<CanvasGroup>())
            if (group->Enabled())
                alpha *= group->alpha;
    return alpha;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        for (const auto& group : o->GetComponents<CanvasGroup>())
            if (group->Enabled() && !group->blocksRaycasts)
                return false;
    return true;
}

bool CanvasGroup::Interactable(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        for (const auto& group : o->GetComponents<CanvasGroup>())
            if (group->Enabled() && !group->interactable)
                return false;
    return true;
}
