#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class GameObject;
class Text;

// The house banner's content: a few of the game's own blocks beside "Blocks — tap to rate". A
// tap opens the rating prompt (a dialog, so a stray tap costs one "Later"); once the game is
// rated the banner thanks the player and a tap does nothing.
class RateBanner : public Component {
public:
    static inline const char* TEXT_NAME = "AdBannerText";
    static inline const char* BUTTON_NAME = "AdBannerButton";
    static inline const char* OFFER = "Blocks \xE2\x80\x94 tap to rate";
    static inline const char* THANKS = "Blocks \xE2\x80\x94 thanks for rating!";

    explicit RateBanner(Handle<Text> text) : _text(text) {}

    // Fills a banner object of the ad host; a HouseAdHost::BannerContent.
    static void Build(GameObject& banner);

    // Shows the rating prompt unless the game is rated or the prompt is already up.
    void OnClick();

protected:
    // Every frame while the banner shows: the text follows the rated state.
    void Update() override;

private:
    Handle<Text> _text;
    // Built showing OFFER.
    bool _showsThanks = false;
};
