#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

#include <array>
#include <memory>

class Button;
class Sprite;

// The on-screen sound switch on a UI button: a click flips AudioManager::IsSoundEnable and the
// button's image shows sprite [0] while sound is on, [1] while it is off.
class SoundButton : public Component {
public:
    explicit SoundButton(std::array<std::shared_ptr<Sprite>, 2> soundEnableAndDisableSprites)
        : _soundEnableAndDisableSprites(std::move(soundEnableAndDisableSprites)) {}

    // Handler of AudioManager::SoundStateChanged.
    void AudioManagerOnSoundStateChanged(bool enabled);
    void OnClick();

protected:
    // When created: finds the button, listens to its clicks and shows the current state.
    void Awake() override;
    // Each time enabled: listens to the sound switch and shows its current state.
    void OnEnable() override;
    // Each time disabled: stops listening to the sound switch.
    void OnDisable() override;
    // When destroyed: stops listening to the button.
    void OnDestroy() override;

private:
    void ShowSoundState(bool enabled);

    std::array<std::shared_ptr<Sprite>, 2> _soundEnableAndDisableSprites;
    Handle<Button> _button;
    int _clickListener = 0;
    Event<bool>::SubscriptionId _soundListener = 0;
};
