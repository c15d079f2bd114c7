#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

#include <array>
#include <memory>
#include <string>

class Button;
class Sprite;

// A stored on/off switch on a UI button: a click flips the switch, and the button's image shows
// sprite [0] while it is on, [1] while it is off, following every change of the switch while
// the button is enabled. The sound and haptics buttons are its two forms.
class SwitchButton : public Component {
public:
    void OnClick();

protected:
    // `kind` names the form in error lines.
    SwitchButton(std::string kind, std::array<std::shared_ptr<Sprite>, 2> onAndOffSprites)
        : _kind(std::move(kind)), _onAndOffSprites(std::move(onAndOffSprites)) {}

    // When created: finds the button, listens to its clicks and shows the current state.
    void Awake() override;
    // Each time enabled: listens to the switch and shows its current state.
    void OnEnable() override;
    // Each time disabled: stops listening to the switch.
    void OnDisable() override;
    // When destroyed: stops listening to the button.
    void OnDestroy() override;

    // The switch itself, read and written through the store.
    virtual bool IsOn() const = 0;
    virtual void SetOn(bool value) = 0;
    virtual Event<bool>& StateChanged() const = 0;
    // Each time the switch changes while enabled; shows the state.
    virtual void OnStateChanged(bool on);

    void ShowState(bool on);

private:
    std::string _kind;
    std::array<std::shared_ptr<Sprite>, 2> _onAndOffSprites;
    Handle<Button> _button;
    int _clickListener = 0;
    Event<bool>::SubscriptionId _stateListener = 0;
};
