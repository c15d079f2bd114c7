/*
 * Builds the banner from a background, four blocks, a text and a separate button, then attaches
 * the component that keeps the text current. Taps reach OnClick through a handle; Update polls the
 * rated state, so a rating made elsewhere also changes the text.
 */
#include "game/ui/RateBanner.h"

#include "engine/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "game/common/UIFactory.h"
#include "game/common/UISprites.h"
#include "game/shapes/PieceSprites.h"
#include "game/ui/RatingButton.h"
#include "game/ui/RatingPopUp.h"
#include "game/ui/SharedUIManager.h"

#include <array>

namespace {
constexpr float BLOCK = 17;
// A T of four blocks, in cells of the little picture.
constexpr std::array<std::array<int, 3>, 4> ART{{{0, 1, 0}, {1, 1, 4}, {2, 1, 2}, {1, 0, 5}}};
} // namespace

void RateBanner::Build(GameObject& banner) {
    auto background =
        banner.AddComponent<Image>(UISprites::RoundedRect(), Rgba{0.16f, 0.19f, 0.30f, 0.96f});
    background->type = Image::Type::Sliced;
    // The background and the blocks decline raycasts, leaving taps to the button object.
    background->raycastTarget = false;
    auto sprites = PieceSprites::DEFAULT();
    for (const auto& [x, y, color] : ART) {
        // Cells are one BLOCK apart: cell (1, 0) lands at x 22.5 + 17 = 39.5 and y 19.5.
        GameObject& block = UIFactory::MakeRect(
            banner, "AdBannerBlock",
            {22.5f + BLOCK * static_cast<float>(x), 19.5f + BLOCK * static_cast<float>(y)},
            {BLOCK, BLOCK}, {0, 0});
        // The remainder keeps the index inside the sprite set: with four sprites, 5 picks index 1.
        auto image =
            block.AddComponent<Image>((*sprites)[static_cast<size_t>(color) % sprites->Count()]);
        image->raycastTarget = false;
    }
    auto text = UIFactory::MakeText(banner, TEXT_NAME, OFFER, 22, {38, 0}, {270, 44});
    text->bold = true;
    GameObject& hit = UIFactory::MakeRect(banner, BUTTON_NAME, {0, 0}, {0, 0});
    hit.AddComponent<Image>(UISprites::Solid(), UIFactory::CLEAR);
    auto button = hit.AddComponent<Button>();
    auto self = banner.AddComponent<RateBanner>(text);
    button->onClick.AddListener([self] {
        if (self)
            self->OnClick();
    });
}

void RateBanner::OnClick() {
    auto prompt = SharedUIManager::GetRatingPopUp();
    if (!prompt || prompt->Showing() || RatingButton::Rated())
        return;
    prompt->Show(true, nullptr);
}

void RateBanner::Update() {
    const bool rated = RatingButton::Rated();
    // The flag starts false to match the offer, so an already rated game gets its thanks on the
    // first Update.
    if (_text && rated != _showsThanks) {
        _text->SetText(rated ? THANKS : OFFER);
        _showsThanks = rated;
    }
}
