#pragma once

#include "base/Rgba.h"
#include "engine/Component.h"

class RectTransform;

// Something a canvas draws inside its object's RectTransform: the base of Image and Text.
// A graphic takes pointer hits (EventSystem) only when raycastTarget is set, it is enabled on an
// active object and no CanvasGroup above it blocks raycasts.
class Graphic : public Component {
public:
    Rgba color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    // colour alpha × every CanvasGroup alpha above it.
    float EffectiveAlpha() const;
    bool TakesPointerHits() const;

protected:
    explicit Graphic(bool takesHits) : raycastTarget(takesHits) {}
    // When created: makes sure the object has a RectTransform.
    void Awake() override;
};
