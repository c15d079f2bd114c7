/*
 * Turns the stored gradient into a texture and a new sprite for the SpriteRenderer on the same
 * object, once on waking and again whenever the gradient is replaced.
 */
#include "game/layout/GradientSpriteRenderer.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/layout/Utils.h"

GradientSpriteRenderer::GradientSpriteRenderer(Gradient gradient, Vec2 pivot)
    : _gradient(std::move(gradient)), _pivot(pivot) {}

void GradientSpriteRenderer::SetGradient(Gradient value) {
    _gradient = std::move(value);
    ApplyGradient();
}

void GradientSpriteRenderer::Awake() {
    ApplyGradient();
}

void GradientSpriteRenderer::ApplyGradient() {
    auto renderer = GetComponent<SpriteRenderer>();
    // When this throws from SetGradient, the new gradient has already been stored.
    if (!renderer)
        throw NullReferenceException("GradientSpriteRenderer needs a SpriteRenderer on its object");
    renderer->sprite =
        Sprite::Create(MyGame::Utils::CreateTexture(_gradient), PIXELS_PER_UNIT, _pivot);
}
