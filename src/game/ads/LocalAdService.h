#pragma once

#include "engine/Handle.h"
#include "game/ads/HouseAdHost.h"
#include "game/ads/IVideoAdService.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

// The house-ad service we ship: no network, every video placement plays our own "video" (a
// full-screen panel with a countdown and a skip button), and gently:
// - a video is ready at most once every VIDEO_INTERVAL_SECONDS of game time, counted from the
//   service's initialisation and again from the end of each video shown;
// - none in the first game of a run: the scene that initialises the service (the splash)
//   hands over to the first game, and videos wait for the scene load after that one (a
//   restart);
// - a show first announces the video for NOTICE_SECONDS ("Ad in 2 s"); a scene load meanwhile
//   cancels it, reported as Failed, and the video stays ready.
// A loaded placement becomes ready LOAD_SECONDS after its load; the banner appears then. All
// clocks are game time, so a seeded headless run repeats exactly. One video at a time; nothing
// is ready while one is announced or plays.
class LocalAdService : public IVideoAdService {
public:
    static constexpr float LOAD_SECONDS = 3.0f;
    static constexpr float VIDEO_INTERVAL_SECONDS = 180.0f;
    static constexpr float NOTICE_SECONDS = 2.0f;
    static constexpr float VIDEO_SECONDS = 5.0f;
    // What the default placement is called inside this service; loaded with Initialize.
    static inline const char* DEFAULT_PLACEMENT_ID = "video";

    LocalAdService();

    // Forgets every earlier load and video, so a service reused by a new world starts on its
    // clock; the scene being loaded now is the one before the run's first game.
    void Initialize(const std::string& gameId, bool testMode) override;
    void Load(const std::string& placementId) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId, ShowCallback onResult) override;
    // The banner appears once its placement has loaded and stays.
    void ShowBanner(const std::string& placementId) override;
    void SetBannerPosition(BannerPosition position) override;

    bool Initialized() const { return _state->initialized; }
    // From the notice until the video's result.
    bool IsShowingVideo() const { return _state->showing.has_value(); }
    BannerPosition GetBannerPosition() const { return _state->bannerPosition; }
    // Game time from which the next video may be ready.
    double NextVideoAt() const { return _state->nextVideoAt; }

private:
    // Shared with the result callbacks handed to the host, which may outlive this service.
    struct State {
        bool initialized = false;
        std::string gameId;
        // Game time at which each loaded placement has loaded.
        std::map<std::string, double> readyAt;
        double nextVideoAt = 0;
        // Videos wait for a scene load after this one.
        int64_t firstGameLoad = 0;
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
