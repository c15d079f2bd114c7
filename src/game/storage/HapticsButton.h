#pragma once

#include "game/storage/SwitchButton.h"

// The haptics switch on a UI button: a click flips Haptics::IsHapticsEnable and the button's
// image shows sprite [0] while it is on, [1] while it is off.
class HapticsButton : public SwitchButton {
public:
    explicit HapticsButton(std::array<std::shared_ptr<Sprite>, 2> onAndOffSprites)
        : SwitchButton("HapticsButton", std::move(onAndOffSprites)) {}

protected:
    bool IsOn() const override;
    void SetOn(bool value) override;
    Event<bool>& StateChanged() const override;
};
