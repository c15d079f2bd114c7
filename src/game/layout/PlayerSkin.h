#pragma once

#include "game/layout/LockDetails.h"

#include <memory>
#include <string>

class Sprite;

// One entry of a skins list.
struct PlayerSkin {
    std::string id;
    std::shared_ptr<Sprite> icon;
    bool preLocked = false;
    LockDetails lockDetails;
    std::shared_ptr<Sprite> image;
};
