#include "game/ads/HouseAdHost.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "game/common/UIFactory.h"

#include <cmath>
#include <string>

Handle<HouseAdHost> HouseAdHost::Create() {
    GameObject& root = UIFactory::MakeCanvas(OBJECT_NAME, SORTING_ORDER);
    root.DontDestroyOnLoad();

    GameObject& panel = UIFactory::MakeRect(root, PANEL_NAME, {0, 0}, {0, 0});
    panel.AddComponent<Image>(nullptr, Rgba{0.04f, 0.05f, 0.09f, 0.97f});
    auto title = UIFactory::MakeText(panel, "AdTitleText", "Your ad here", 44, {0, 80}, {460, 80});
    title->bold = true;
    UIFactory::MakeText(panel, "AdMessageText", "A house ad of this game", 26, {0, 10}, {460, 50})
        ->color = UIFactory::DIM_TEXT_COLOR;
    auto countdown =
        UIFactory::MakeText(panel, COUNTDOWN_NAME, "", 30, {0, -80}, {200, 50}, UIFactory::TOP);
    countdown->Object().GetComponent<RectTransform>()->anchoredPosition = {0, -60};
    auto skip = UIFactory::MakeButton(panel, SKIP_BUTTON_NAME, "Skip", {-110, -60}, {160, 64}, {},
                                      UIFactory::QUIET_BUTTON_COLOR, {1, 1});
    panel.SetActive(false);

    GameObject& banner =
        UIFactory::MakeRect(root, BANNER_NAME, {0, 0}, {BANNER_WIDTH, BANNER_HEIGHT});
    banner.AddComponent<Image>(nullptr, Rgba{0.20f, 0.23f, 0.34f, 1})->raycastTarget = false;
    auto bannerText = UIFactory::MakeText(banner, "AdBannerText", "House ad", 22, {0, 0}, {0, 0});
    bannerText->color = UIFactory::DIM_TEXT_COLOR;
    banner.SetActive(false);

    auto host = root.AddComponent<HouseAdHost>();
    host->_panel = Handle<GameObject>(&panel);
    host->_countdown = countdown;
    host->_skipButton = skip;
    host->_banner = banner.GetComponent<RectTransform>();
    skip->onClick.AddListener([self = host] {
        if (self && self->Playing())
            self->End(ShowResult::Skipped);
    });
    return host;
}

void HouseAdHost::PlayVideo(float seconds, std::function<void(ShowResult)> onEnd) {
    if (Playing()) {
        if (onEnd)
            onEnd(ShowResult::Failed);
        return;
    }
    _onEnd = onEnd ? std::move(onEnd) : [](ShowResult) {};
    _endTime = Time::TimeAsDouble() + seconds;
    _panel->SetActive(true);
    UpdateCountdown();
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
    _banner->anchorMin = anchor;
    _banner->anchorMax = anchor;
    _banner->pivot = anchor;
    _banner->anchoredPosition = {0, 0};
    _banner->Object().SetActive(Time::TimeAsDouble() >= _bannerFrom);
}

void HouseAdHost::Update() {
    if (_banner && _bannerFrom >= 0 && !_banner->Object().ActiveSelf() &&
        Time::TimeAsDouble() >= _bannerFrom)
        _banner->Object().SetActive(true);
    if (!Playing())
        return;
    if (Time::TimeAsDouble() >= _endTime - 1e-6)
        End(ShowResult::Finished);
    else
        UpdateCountdown();
}

void HouseAdHost::UpdateCountdown() {
    const int left = static_cast<int>(std::ceil(_endTime - Time::TimeAsDouble() - 1e-6));
    _countdown->SetText(std::to_string(left > 0 ? left : 0));
}

void HouseAdHost::End(ShowResult result) {
    auto onEnd = std::move(_onEnd);
    _onEnd = nullptr;
    if (_panel)
        _panel->SetActive(false);
    onEnd(result);
}
