/*
 * Click runs the listeners only when the button and the enabled canvas groups above it allow it.
 */
#include "engine/widgets/Button.h"

#include "engine/GameObject.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/Image.h"

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Interactable(Object());
}

bool Button::Click() {
    if (!IsInteractable())
        return false;
    onClick.Invoke();
    // True even when no listener has been added.
    return true;
}

Handle<Image> Button::TargetImage() const {
    return GetComponent<Image>();
}
