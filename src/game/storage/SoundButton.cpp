#include "game/storage/SoundButton.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "game/storage/AudioManager.h"

void SoundButton::Awake() {
    _button = GetComponent<Button>();
    if (!_button) {
        Log::Error("[ui] SoundButton on " + Object().Name() + " has no button");
        return;
    }
    Handle<SoundButton> self(this);
    _clickListener = _button->onClick.AddListener([self] {
        if (self)
            self->OnClick();
    });
    ShowSoundState(AudioManager::IsSoundEnable());
}

void SoundButton::OnEnable() {
    _soundListener = AudioManager::SoundStateChanged.Subscribe(
        *this, [this](bool enabled) { AudioManagerOnSoundStateChanged(enabled); });
    ShowSoundState(AudioManager::IsSoundEnable());
}

void SoundButton::OnDisable() {
    AudioManager::SoundStateChanged.Unsubscribe(_soundListener);
}

void SoundButton::OnDestroy() {
    if (_button)
        _button->onClick.RemoveListener(_clickListener);
}

void SoundButton::AudioManagerOnSoundStateChanged(bool enabled) {
    ShowSoundState(enabled);
}

void SoundButton::OnClick() {
    AudioManager::SetIsSoundEnable(!AudioManager::IsSoundEnable());
}

void SoundButton::ShowSoundState(bool enabled) {
    if (!_button)
        return;
    const auto& sprite = _soundEnableAndDisableSprites[enabled ? 0 : 1];
    if (!sprite) {
        Log::Error("[ui] SoundButton on " + Object().Name() + " lacks the sprite for sound " +
                   (enabled ? "on" : "off"));
        return;
    }
    if (auto image = _button->TargetImage())
        image->sprite = sprite;
}
