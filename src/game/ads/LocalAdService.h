#pragma once

#include "engine/Handle.h"
#include "game/ads/HouseAdHost.h"
#include "game/ads/IVideoAdService.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

// The house-ad service we ship: no network, every placement plays our own "video" (a
// full-screen panel with a countdown and a skip button). A placement becomes ready
// READY_DELAY_SECONDS of game time after it is loaded and again after each show, so a seeded
// headless run repeats exactly. One video plays at a time; nothing is ready while it plays.
class LocalAdService : public IVideoAdService {
public:
    static constexpr float READY_DELAY_SECONDS = 3.0f;
    static constexpr float VIDEO_SECONDS = 5.0f;
    // What the default placement is called inside this service; loaded with Initialize.
    static inline const char* DEFAULT_PLACEMENT_ID = "video";

    LocalAdService();

    // Forgets every earlier load, so a service reused by a new world starts on its clock.
    void Initialize(const std::string& gameId, bool testMode) override;
    void Load(const std::string& placementId) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId, ShowCallback onResult) override;
    // The banner strip appears once its placement is ready and stays.
    void ShowBanner(const std::string& placementId) override;
    void SetBannerPosition(BannerPosition position) override;

    bool Initialized() const { return _state->initialized; }
    bool IsShowingVideo() const { return _state->showing.has_value(); }
    BannerPosition GetBannerPosition() const { return _state->bannerPosition; }

private:
    // Shared with the result callbacks handed to the host, which may outlive this service.
    struct State {
        bool initialized = false;
        std::string gameId;
        // Game time at which each loaded placement is ready.
        std::map<std::string, double> readyAt;
        std::optional<std::string> showing;
        std::optional<std::string> bannerPlacement;
        BannerPosition bannerPosition = BannerPosition::BottomCenter;
        Handle<HouseAdHost> host;
    };

    static std::string Resolve(const std::string& placementId);
    HouseAdHost& Host();
    void UpdateBanner();

    std::shared_ptr<State> _state = std::make_shared<State>();
};
