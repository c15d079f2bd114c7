#include "game/storage/HapticsButton.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "game/storage/Haptics.h"

void HapticsButton::Awake() {
    _button = GetComponent<Button>();
    if (!_button) {
        Log::Error("[ui] HapticsButton on " + Object().Name() + " has no button");
        return;
    }
    Handle<HapticsButton> self(this);
    _clickListener = _button->onClick.AddListener([self] {
        if (self)
            self->OnClick();
    });
    ShowState(Haptics::IsHapticsEnable());
}

void HapticsButton::OnEnable() {
    _stateListener =
        Haptics::HapticsStateChanged.Subscribe(*this, [this](bool enabled) { ShowState(enabled); });
    ShowState(Haptics::IsHapticsEnable());
}

void HapticsButton::OnDisable() {
    Haptics::HapticsStateChanged.Unsubscribe(_stateListener);
}

void HapticsButton::OnDestroy() {
    if (_button)
        _button->onClick.RemoveListener(_clickListener);
}

void HapticsButton::OnClick() {
    Haptics::SetIsHapticsEnable(!Haptics::IsHapticsEnable());
}

void HapticsButton::ShowState(bool enabled) {
    if (!_button)
        return;
    if (auto image = _button->TargetImage())
        image->sprite = _onAndOffSprites[enabled ? 0 : 1];
}
