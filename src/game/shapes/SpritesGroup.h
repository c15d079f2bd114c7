#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

// An ordered list of sprites kept in a data asset; enumerates in list order.
class SpritesGroup {
public:
    SpritesGroup() = default;
    explicit SpritesGroup(std::vector<std::shared_ptr<Sprite>> sprites)
        : _sprites(std::move(sprites)) {}

    size_t Count() const { return _sprites.size(); }
    const std::shared_ptr<Sprite>& operator[](size_t index) const { return _sprites[index]; }
    auto begin() const { return _sprites.begin(); }
    auto end() const { return _sprites.end(); }

protected:
    std::vector<std::shared_ptr<Sprite>> _sprites;
};
