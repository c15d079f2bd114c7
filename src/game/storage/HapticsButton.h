#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

#include <array>
#include <memory>

class Button;
class Sprite;

// The haptics switch on a UI button, the sound button's twin: a click flips
// Haptics::IsHapticsEnable and the button's image shows sprite [0] while it is on, [1] while off.
class HapticsButton : public Component {
public:
    explicit HapticsButton(std::array<std::shared_ptr<Sprite>, 2> onAndOffSprites)
        : _onAndOffSprites(std::move(onAndOffSprites)) {}

    void OnClick();

protected:
    // When created: finds the button, listens to its clicks and shows the current state.
    void Awake() override;
    // Each time enabled: listens to the switch and shows its current state.
    void OnEnable() override;
    // Each time disabled: stops listening to the switch.
    void OnDisable() override;
    // When destroyed: stops listening to the button.
    void OnDestroy() override;

private:
    void ShowState(bool enabled);

    std::array<std::shared_ptr<Sprite>, 2> _onAndOffSprites;
    Handle<Button> _button;
    int _clickListener = 0;
    Event<bool>::SubscriptionId _stateListener = 0;
};
