#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "game/storage/StoredSwitch.h"

#include <array>
#include <memory>

class Button;
class Sprite;

// A stored setting's switch on a UI button (sound, vibration, colour symbols, less motion): a
// click flips the setting, and the button's image shows sprite [0] while it is on, [1] while it
// is off, following every change of the setting while the button is enabled, whoever made it.
class SettingSwitch : public Component {
public:
    SettingSwitch(StoredSwitch setting, std::array<std::shared_ptr<Sprite>, 2> onAndOffSprites)
        : _setting(setting), _onAndOffSprites(std::move(onAndOffSprites)) {}

    void OnClick();

protected:
    // When created: finds the button, listens to its clicks and shows the current state.
    void Awake() override;
    // Each time enabled: listens to the setting and shows its current state.
    void OnEnable() override;
    // Each time disabled: stops listening to the setting.
    void OnDisable() override;
    // When destroyed: stops listening to the button.
    void OnDestroy() override;

private:
    void ShowState(bool on);

    StoredSwitch _setting;
    std::array<std::shared_ptr<Sprite>, 2> _onAndOffSprites;
    Handle<Button> _button;
    int _clickListener = 0;
    Event<bool>::SubscriptionId _stateListener = 0;
};
