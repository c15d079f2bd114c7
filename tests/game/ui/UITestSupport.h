#pragma once

#include "engine/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"
#include "game/ads/AdsTestSupport.h"
#include "game/common/UIFactory.h"

#include <string>

// AdsFixture plus a canvas to hang panels on and the frame helpers the screens need.
class UIFixture : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        canvas = &UIFactory::MakeCanvas("Canvas", 0);
    }

    // Runs frames until `seconds` of game time have passed.
    void Wait(float seconds) {
        const double end = world.TimeSinceStart() + seconds - 1e-6;
        while (world.TimeSinceStart() < end)
            Step();
    }
    // Long enough for every panel clip to end.
    void Settle() { Wait(UIFactory::PANEL_CLIP_SECONDS * 2 + 0.1f); }

    static std::string TextOf(const Handle<Text>& text) { return text->GetText(); }

    GameObject* canvas = nullptr;
};
