/*
 * Divides the wanted world size by the sprite's own size to get the local scale, on waking and
 * again when the renderer holds another sprite.
 */
#include "game/layout/SpriteRenderReSizer.h"

#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

void SpriteRenderReSizer::Awake() {
    _spriteRenderer = GetComponent<SpriteRenderer>();
    _lastSprite = _spriteRenderer ? _spriteRenderer->sprite : nullptr;
    RefreshSize();
}

void SpriteRenderReSizer::Update() {
    if (!_spriteRenderer || _spriteRenderer->sprite == _lastSprite)
        return;
    RefreshSize();
    _lastSprite = _spriteRenderer->sprite;
}

void SpriteRenderReSizer::RefreshSize() {
    if (!_spriteRenderer || !_spriteRenderer->sprite)
        return;
    const Vec2 size = _spriteRenderer->sprite->WorldSize();
    if (size.x == 0 || size.y == 0)
        return;
    // A wanted size of 4 by 2 and a picture of 2 by 4 give the scale 2 by 0.5.
    Object().SetLocalScale({_worldRelSize.x / size.x, _worldRelSize.y / size.y, 1});
}
