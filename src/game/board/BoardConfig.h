#pragma once

#include "base/Vec3.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

// The scene values of a board.
struct BoardConfig {
    Vec3 position{0, 0, 0};
    float width = 8;
    int rows = 8;
    float spacing = 0.05f;
    bool debugCoordinate = false;
    std::shared_ptr<AudioClip> placeShapeClip;
    std::shared_ptr<AudioClip> matchLineClip;
    // One particle texture per piece colour; empty means one drawn from each PieceSprites
    // colour.
    std::vector<std::shared_ptr<Texture>> breakTextures;
};
