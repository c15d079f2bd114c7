#pragma once

#include "game/ads/BannerPosition.h"
#include "game/ads/ShowResult.h"

#include <functional>
#include <string>

// A video-ad network as the game sees it: named placements that are loaded, asked for
// readiness before each show, and shown with a result; and one banner kept at a position.
// The empty placement id names the service's default placement.
class IVideoAdService {
public:
    using ShowCallback = std::function<void(ShowResult)>;

    static inline const char* DEFAULT_PLACEMENT = "";

    virtual ~IVideoAdService() = default;

    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual void Load(const std::string& placementId) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    // The callback (may be absent) gets exactly one result; a placement that is not ready
    // reports Failed at once.
    virtual void Show(const std::string& placementId, ShowCallback onResult) = 0;
    virtual void ShowBanner(const std::string& placementId) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
};
