#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/ads/BannerPosition.h"
#include "game/ads/ShowResult.h"

#include <cstdint>
#include <functional>

class Button;
class GameObject;
class RectTransform;
class Text;

// What the house-ad service puts on the screen, on a canvas of its own above every scene
// and kept across scene loads: a small notice that announces a video, the full-screen video
// panel with its countdown and skip button, and the banner.
class HouseAdHost : public Component {
public:
    // Fills the banner object with what it shows; the banner takes its size from the builder's
    // rectangle. Without content the banner shows nothing.
    using BannerContent = std::function<void(GameObject& banner)>;

    static inline const char* OBJECT_NAME = "HouseAds";
    static inline const char* NOTICE_NAME = "AdNotice";
    static inline const char* NOTICE_TEXT_NAME = "AdNoticeText";
    static inline const char* PANEL_NAME = "AdPanel";
    static inline const char* COUNTDOWN_NAME = "AdCountdownText";
    static inline const char* SKIP_BUTTON_NAME = "AdSkipButton";
    static inline const char* BANNER_NAME = "AdBanner";
    static constexpr float BANNER_WIDTH = 360;
    static constexpr float BANNER_HEIGHT = 56;
    // The notice sits above the middle of the screen, over the top of a centred dialog card.
    static constexpr float NOTICE_Y = 330;
    static constexpr int SORTING_ORDER = 1000;

    // Builds the host on a new root object in the current world, with the banner content set
    // by SetBannerContent, if any.
    static Handle<HouseAdHost> Create();
    // What every host created from now on shows in its banner; the app supplies the game's art.
    static void SetBannerContent(BannerContent content);

    // Announces the video for noticeSeconds of game time ("Ad in 2 s"), then puts the video
    // panel up. onEnd gets exactly one result: Skipped when the skip button is pressed,
    // Finished when `seconds` of game time have passed, Failed when a scene load comes while
    // the notice is up (the video never starts) or another video is already on.
    void PlayVideo(float noticeSeconds, float seconds, std::function<void(ShowResult)> onEnd);
    // From the notice until the result.
    bool Playing() const { return static_cast<bool>(_onEnd); }
    bool Announcing() const { return Playing() && _phase == Phase::Notice; }
    // The banner appears from game time `visibleFrom` on, at the position, if it has content.
    void SetBanner(double visibleFrom, BannerPosition position);

protected:
    // Every frame: moves the notice on to the video or cancels it, counts the video down and
    // brings the banner up when it is due.
    void Update() override;

private:
    enum class Phase { Notice, Video };

    void StartVideo();
    void End(ShowResult result);
    void UpdateCountdown();

    Handle<GameObject> _notice;
    Handle<Text> _noticeText;
    Handle<GameObject> _panel;
    Handle<Text> _countdown;
    Handle<Button> _skipButton;
    Handle<RectTransform> _banner;
    bool _bannerHasContent = false;
    Phase _phase = Phase::Notice;
    double _videoStart = 0;
    float _videoSeconds = 0;
    double _endTime = 0;
    int64_t _noticeLoad = 0;
    double _bannerFrom = -1;
    std::function<void(ShowResult)> _onEnd;

    static inline BannerContent _bannerContent;
};
