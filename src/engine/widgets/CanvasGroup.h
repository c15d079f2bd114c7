#pragma once

#include "engine/Component.h"

// Fades and gates a whole UI subtree: the effective alpha of a graphic is its colour's alpha
// times the alpha of every enabled group on its object and its parents. A group that does not
// block raycasts makes its subtree invisible to pointer hits; one that is not interactable
// stops its buttons from being clicked.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Products and conjunctions over the enabled groups of the object and its parents.
    static float EffectiveAlpha(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
    static bool Interactable(const GameObject& object);
};
