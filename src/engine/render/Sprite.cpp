/*
 * Makes a sprite that covers its whole texture, using 100 pixels per unit when given zero or less.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                       Vec2 pivot, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    // The texture must not be null; its size is read before the pointer is moved.
    sprite->rectWidth = static_cast<float>(texture->Width());
    sprite->rectHeight = static_cast<float>(texture->Height());
    sprite->texture = std::move(texture);
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    sprite->name = std::move(name);
    return sprite;
}
