#pragma once

#include "game/storage/SwitchButton.h"

// The on-screen sound switch on a UI button: a click flips AudioManager::IsSoundEnable and the
// button's image shows sprite [0] while sound is on, [1] while it is off.
class SoundButton : public SwitchButton {
public:
    explicit SoundButton(std::array<std::shared_ptr<Sprite>, 2> soundEnableAndDisableSprites)
        : SwitchButton("SoundButton", std::move(soundEnableAndDisableSprites)) {}

    // Handler of AudioManager::SoundStateChanged.
    void AudioManagerOnSoundStateChanged(bool enabled);

protected:
    bool IsOn() const override;
    void SetOn(bool value) override;
    Event<bool>& StateChanged() const override;
    void OnStateChanged(bool on) override { AudioManagerOnSoundStateChanged(on); }
};
