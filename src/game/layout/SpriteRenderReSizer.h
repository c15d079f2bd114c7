#pragma once

#include "base/Vec2.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <memory>

class Sprite;
class SpriteRenderer;

// Scales its object so that the sprite renderer's picture covers a given world size, whatever
// the picture's own size, and again whenever the picture changes.
class SpriteRenderReSizer : public Component {
public:
    explicit SpriteRenderReSizer(Vec2 worldRelSize) : _worldRelSize(worldRelSize) {}

    // Local scale = world size / picture size (z 1); nothing without a picture.
    void RefreshSize();

protected:
    // When created: remembers the picture and sizes.
    void Awake() override;
    // Every frame: sizes again when the picture changed.
    void Update() override;

private:
    Vec2 _worldRelSize;
    Handle<SpriteRenderer> _spriteRenderer;
    std::shared_ptr<Sprite> _lastSprite;
};
