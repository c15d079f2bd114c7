#pragma once

#include "base/Vec2.h"
#include "engine/Component.h"
#include "engine/render/Gradient.h"

// Fills the sprite renderer of its own object with a sprite of a vertical colour gradient,
// 100 texture pixels per world unit. Add it after the sprite renderer.
class GradientSpriteRenderer : public Component {
public:
    GradientSpriteRenderer() = default;
    explicit GradientSpriteRenderer(Gradient gradient, Vec2 pivot = {0.5f, 0.5f});

    const Gradient& GetGradient() const { return _gradient; }
    // Stores the gradient, then gives the renderer a new sprite of it.
    void SetGradient(Gradient value);

    static constexpr float PIXELS_PER_UNIT = 100;

protected:
    // When created: the first sprite.
    void Awake() override;

private:
    void ApplyGradient();

    Gradient _gradient;
    Vec2 _pivot{0.5f, 0.5f};
};
