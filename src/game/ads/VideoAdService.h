#pragma once

#include "game/ads/IVideoAdService.h"

#include <memory>

// The ad service the game talks to. Until one is installed the house-ad service is used, so
// the game always has a service; tests install fakes.
class VideoAdService {
public:
    static IVideoAdService& Current();
    // nullptr returns to a fresh house-ad service at the next Current().
    static void Use(std::shared_ptr<IVideoAdService> service);

private:
    static inline std::shared_ptr<IVideoAdService> _current;
};
