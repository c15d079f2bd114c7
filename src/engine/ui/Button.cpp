/*
 * Invokes onClick only while the button is active, enabled and not held back by a canvas group;
 * Click returns whether it did.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Interactable(Object());
}

bool Button::Click() {
    if (!IsInteractable())
        return false;
    onClick.Invoke();
    return true;
}

Handle<Image> Button::TargetImage() const { return GetComponent<Image>(); }
