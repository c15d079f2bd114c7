/*
 * Keeps one shared service for the whole program and creates the house-ad service only when
 * Current finds none.
 */
#include "game/ads/VideoAdService.h"

#include "game/ads/LocalAdService.h"

IVideoAdService& VideoAdService::Current() {
    if (!_current)
        _current = std::make_shared<LocalAdService>();
    return *_current;
}

void VideoAdService::Use(std::shared_ptr<IVideoAdService> service) {
    _current = std::move(service);
}
