/*
 * Combines a graphic's own colour and flags with the canvas groups above it, worked out afresh on
 * each call, and gives its object a RectTransform when it lacks one.
 */
#include "engine/widgets/Graphic.h"

#include "engine/GameObject.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/RectTransform.h"

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>().Get();
}

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::EffectiveAlpha(Object());
}

bool Graphic::TakesPointerHits() const {
    return raycastTarget && IsActiveAndEnabled() && CanvasGroup::BlocksRaycasts(Object());
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>())
        Object().AddComponent<RectTransform>();
}
