/*
 * Replaces the ad service in tests: it notes requests as plain text in call order and keeps a show
 * open until the test ends it. Show stores the callback and End hands it the result, so both run
 * on the test's own schedule.
 */
#pragma once

#include "game/ads/IVideoAdService.h"

#include <map>
#include <string>
#include <vector>

// Records every call; readiness is set by the test, and a show keeps its callback so the test
// decides when and how the video ends.
class FakeVideoAdService : public IVideoAdService {
public:
    void Initialize(const std::string& gameId, bool testMode) override {
        calls.push_back("Initialize " + gameId + (testMode ? " test" : " live"));
    }
    void Load(const std::string& placementId) override { calls.push_back("Load " + placementId); }
    // A placement the test has not set counts as not ready. Asking leaves no entry in calls, so
    // polling does not disturb tests that compare that list exactly.
    bool IsReady(const std::string& placementId) const override {
        auto it = ready.find(placementId);
        return it != ready.end() && it->second;
    }
    // Readiness is not checked here, so a show requested too early still appears in shown. A
    // second show before End replaces the waiting callback.
    void Show(const std::string& placementId, ShowCallback onResult) override {
        calls.push_back("Show " + placementId);
        shown.push_back(placementId);
        pending = std::move(onResult);
    }
    void ShowBanner(const std::string& placementId) override {
        calls.push_back("ShowBanner " + placementId);
    }
    void SetBannerPosition(BannerPosition position) override {
        calls.push_back(position == BannerPosition::BottomCenter ? "BannerPosition BottomCenter"
                                                                 : "BannerPosition other");
    }

    void End(ShowResult result) {
        // Moved out and cleared before it runs, so a callback that starts another show can store
        // its own, and a second End does nothing.
        auto callback = std::move(pending);
        pending = nullptr;
        if (callback)
            callback(result);
    }

    std::map<std::string, bool> ready;
    std::vector<std::string> calls;
    std::vector<std::string> shown;
    ShowCallback pending;
};
