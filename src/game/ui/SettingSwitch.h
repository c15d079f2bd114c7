#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

#include <functional>
#include <string>

class Button;
class Text;

// A two-state setting on a UI button: a click flips it, and the button's label (the first
// text below the button) reads "TITLE: On" or "TITLE: Off", following the setting however it
// changes.
class SettingSwitch : public Component {
public:
    struct Setting {
        std::string title;
        std::function<bool()> read;
        std::function<void(bool)> write;
        // Raised by the setting whenever it changes.
        Event<bool>* changed = nullptr;
    };

    explicit SettingSwitch(Setting setting) : _setting(std::move(setting)) {}

    void OnClick();
    // The label's words for a state.
    std::string Caption(bool on) const;

protected:
    // When created: finds the button and its label and listens to the button's clicks.
    void Awake() override;
    // Each time enabled: follows the setting and shows its current state.
    void OnEnable() override;
    // Each time disabled: stops following the setting.
    void OnDisable() override;
    // When destroyed: stops listening to the button.
    void OnDestroy() override;

private:
    void Show(bool on);

    Setting _setting;
    Handle<Button> _button;
    Handle<Text> _label;
    int _clickListener = 0;
    Event<bool>::SubscriptionId _changedListener = 0;
};
