#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/ads/BannerPosition.h"
#include "game/ads/ShowResult.h"

#include <functional>

class Button;
class GameObject;
class RectTransform;
class Text;

// What the house-ad service puts on the screen, on a canvas of its own above every scene
// and kept across scene loads: the full-screen video panel with its countdown and skip
// button, and the banner strip.
class HouseAdHost : public Component {
public:
    static inline const char* OBJECT_NAME = "HouseAds";
    static inline const char* PANEL_NAME = "AdPanel";
    static inline const char* COUNTDOWN_NAME = "AdCountdownText";
    static inline const char* SKIP_BUTTON_NAME = "AdSkipButton";
    static inline const char* BANNER_NAME = "AdBanner";
    static constexpr float BANNER_WIDTH = 320;
    static constexpr float BANNER_HEIGHT = 50;
    static constexpr int SORTING_ORDER = 1000;

    // Builds the host on a new root object in the current world.
    static Handle<HouseAdHost> Create();

    // Puts the video panel up; onEnd gets Skipped when the skip button is pressed or Finished
    // when `seconds` of game time have passed, then the panel goes away.
    void PlayVideo(float seconds, std::function<void(ShowResult)> onEnd);
    bool Playing() const { return static_cast<bool>(_onEnd); }
    // The banner appears from game time `visibleFrom` on, at the position.
    void SetBanner(double visibleFrom, BannerPosition position);

protected:
    // Every frame: counts the video down and brings the banner up when it is due.
    void Update() override;

private:
    void End(ShowResult result);
    void UpdateCountdown();

    Handle<GameObject> _panel;
    Handle<Text> _countdown;
    Handle<Button> _skipButton;
    Handle<RectTransform> _banner;
    double _endTime = 0;
    double _bannerFrom = -1;
    std::function<void(ShowResult)> _onEnd;
};
