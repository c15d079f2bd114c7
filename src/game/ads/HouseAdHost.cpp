/*
 * Builds and runs the game's own ads on a canvas that outlives scene loads: a banner, a small
 * notice and a panel that stands in for a video. Create builds the objects hidden and wires them
 * to the host. PlayVideo starts with the notice or goes straight to the video, Update moves the
 * phases on by comparing the clock with stored deadlines, and End hides both and reports the
 * result. The banner follows its own start time, apart from any video. SetBannerContent has to
 * come before Create, which is where the content is built.
 */
#include "game/ads/HouseAdHost.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "game/common/UIFactory.h"

#include <cmath>
#include <string>

namespace {
// Half a frame: a deadline counts as reached within it, so a wait of N seconds at a fixed
// frame time ends in the frame that reaches N.
constexpr double EPSILON = 1e-6;

int SecondsLeft(double until) {
    // Rounded up, so 2.3 seconds left reads 3 and the display reaches 0 only at the deadline.
    // EPSILON keeps a hair of rounding error from adding a second: 2.0000005 left still reads 2.
    const int left = static_cast<int>(std::ceil(until - Time::TimeAsDouble() - EPSILON));
    return left > 0 ? left : 0;
}
} // namespace

void HouseAdHost::SetBannerContent(BannerContent content) {
    _bannerContent = std::move(content);
}

Handle<HouseAdHost> HouseAdHost::Create() {
    GameObject& root = UIFactory::MakeCanvas(OBJECT_NAME, SORTING_ORDER);
    root.DontDestroyOnLoad();

    // First, so the video panel and the notice draw over it and take the presses there.
    GameObject& banner =
        UIFactory::MakeRect(root, BANNER_NAME, {0, 0}, {BANNER_WIDTH, BANNER_HEIGHT});
    // The content fills the banner once. Without it the banner object still exists, but
    // _bannerHasContent keeps it hidden.
    if (_bannerContent)
        _bannerContent(banner);
    banner.SetActive(false);

    GameObject& notice =
        UIFactory::MakePanelObject(root, NOTICE_NAME, {200, 52}, Rgba{0.05f, 0.06f, 0.10f, 0.9f});
    notice.GetComponent<RectTransform>()->anchoredPosition = {0, NOTICE_Y};
    // A notice, not a wall: presses reach the panel beneath it (its restart cancels the ad).
    notice.GetComponent<Image>()->raycastTarget = false;
    auto noticeText = UIFactory::MakeText(notice, NOTICE_TEXT_NAME, "", 26, {0, 0}, {0, 0});
    noticeText->color = UIFactory::DIM_TEXT_COLOR;
    notice.SetActive(false);

    GameObject& panel = UIFactory::MakeRect(root, PANEL_NAME, {0, 0}, {0, 0});
    panel.AddComponent<Image>(nullptr, Rgba{0.04f, 0.05f, 0.09f, 0.97f});
    auto title = UIFactory::MakeText(panel, "AdTitleText", "Blocks", 56, {0, 90}, {460, 80});
    title->bold = true;
    UIFactory::MakeText(panel, "AdMessageText",
                        "Thanks for playing. This short break keeps the game free.", 26, {0, 0},
                        {440, 80})
        ->color = UIFactory::DIM_TEXT_COLOR;
    auto countdown =
        UIFactory::MakeText(panel, COUNTDOWN_NAME, "", 30, {0, -80}, {200, 50}, UIFactory::TOP);
    countdown->Object().GetComponent<RectTransform>()->anchoredPosition = {0, -60};
    auto skip = UIFactory::MakeButton(panel, SKIP_BUTTON_NAME, "Skip", {-110, -60}, {160, 64}, {},
                                      UIFactory::QUIET_BUTTON_COLOR, {1, 1});
    panel.SetActive(false);

    auto host = root.AddComponent<HouseAdHost>();
    host->_notice = Handle<GameObject>(&notice);
    host->_noticeText = noticeText;
    host->_panel = Handle<GameObject>(&panel);
    host->_countdown = countdown;
    host->_skipButton = skip;
    host->_banner = banner.GetComponent<RectTransform>();
    host->_bannerHasContent = static_cast<bool>(_bannerContent);
    // The button holds a handle to the host and tests it before use. A press counts only in the
    // video phase, so it cannot end an ad that is still being announced.
    skip->onClick.AddListener([self = host] {
        if (self && self->Playing() && self->_phase == Phase::Video)
            self->End(ShowResult::Skipped);
    });
    return host;
}

void HouseAdHost::PlayVideo(float noticeSeconds, float seconds,
                            std::function<void(ShowResult)> onEnd) {
    // One video at a time: a second request fails at once and the running one goes on untouched.
    if (Playing()) {
        if (onEnd)
            onEnd(ShowResult::Failed);
        return;
    }
    // A missing callback becomes one that does nothing, because End calls it without a test and
    // calling an empty std::function throws.
    _onEnd = onEnd ? std::move(onEnd) : [](ShowResult) {};
    _videoSeconds = seconds;
    _videoStart = Time::TimeAsDouble() + noticeSeconds;
    // Remembered so that Update can tell whether a scene was loaded while the notice was up.
    _noticeLoad = SceneManager::LoadCount();
    _phase = Phase::Notice;
    // Without a notice the video starts within this call, not in the next Update.
    if (noticeSeconds <= 0) {
        StartVideo();
        return;
    }
    _noticeText->SetText("Ad in " + std::to_string(SecondsLeft(_videoStart)) + " s");
    _notice->SetActive(true);
}

void HouseAdHost::SetBanner(double visibleFrom, BannerPosition position) {
    _bannerFrom = visibleFrom;
    Vec2 anchor{0.5f, 0};
    switch (position) {
    case BannerPosition::TopLeft:
        anchor = {0, 1};
        break;
    case BannerPosition::TopCenter:
        anchor = {0.5f, 1};
        break;
    case BannerPosition::TopRight:
        anchor = {1, 1};
        break;
    case BannerPosition::Center:
        anchor = {0.5f, 0.5f};
        break;
    case BannerPosition::BottomLeft:
        anchor = {0, 0};
        break;
    case BannerPosition::BottomCenter:
        anchor = {0.5f, 0};
        break;
    case BannerPosition::BottomRight:
        anchor = {1, 0};
        break;
    }
    // Anchors and pivot share one point, so the banner's own corner or edge sits flush with the
    // same place on the screen: {1, 1} puts its top-right corner in the screen's top-right corner.
    // A different pivot would push part of it outside.
    _banner->anchorMin = anchor;
    _banner->anchorMax = anchor;
    _banner->pivot = anchor;
    _banner->anchoredPosition = {0, 0};
    // This can also hide a banner already on show when the new start time lies ahead; Update
    // brings it back once that time comes.
    _banner->Object().SetActive(_bannerHasContent && Time::TimeAsDouble() >= _bannerFrom);
}

void HouseAdHost::Update() {
    // Stands before the Playing() test, so the banner appears on time with or without a video. A
    // negative start time never shows it from here.
    if (_banner && _bannerHasContent && _bannerFrom >= 0 && !_banner->Object().ActiveSelf() &&
        Time::TimeAsDouble() >= _bannerFrom)
        _banner->Object().SetActive(true);
    if (!Playing())
        return;
    // Scene loads matter in this phase only; once the video runs, it plays on across them.
    if (_phase == Phase::Notice) {
        // The player has moved on (a restart, another scene): the announced video is dropped.
        if (SceneManager::LoadCount() != _noticeLoad)
            End(ShowResult::Failed);
        else if (Time::TimeAsDouble() >= _videoStart - EPSILON)
            StartVideo();
        else
            _noticeText->SetText("Ad in " + std::to_string(SecondsLeft(_videoStart)) + " s");
        return;
    }
    if (Time::TimeAsDouble() >= _endTime - EPSILON)
        End(ShowResult::Finished);
    else
        UpdateCountdown();
}

void HouseAdHost::StartVideo() {
    _phase = Phase::Video;
    _notice->SetActive(false);
    // Counted from the real start, so a late frame does not shorten the video: planned for 10 but
    // started at 10.02, a 5-second video ends at 15.02.
    _endTime = Time::TimeAsDouble() + _videoSeconds;
    _panel->SetActive(true);
    // Set at once, or the panel would show the text left from the last video until the next
    // Update.
    UpdateCountdown();
}

void HouseAdHost::UpdateCountdown() {
    _countdown->SetText(std::to_string(SecondsLeft(_endTime)));
}

void HouseAdHost::End(ShowResult result) {
    // The callback is taken out first and called last, after both panels are hidden. If it starts
    // the next video at once, nothing here can then clear the new callback or hide the new notice.
    auto onEnd = std::move(_onEnd);
    _onEnd = nullptr;
    if (_notice)
        _notice->SetActive(false);
    if (_panel)
        _panel->SetActive(false);
    onEnd(result);
}
