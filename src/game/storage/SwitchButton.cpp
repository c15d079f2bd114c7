/*
 * Ties a UI button to a stored switch that the derived class supplies. A click only writes the
 * switch; the picture follows when the change event comes back through OnStateChanged. The click
 * listener lasts from Awake to OnDestroy, the switch subscription from OnEnable to OnDisable.
 */
#include "game/storage/SwitchButton.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"

void SwitchButton::Awake() {
    _button = GetComponent<Button>();
    if (!_button) {
        Log::Error("[ui] " + _kind + " on " + Object().Name() + " has no button");
        return;
    }
    // The listener holds a handle, so a click does nothing once this component is gone.
    Handle<SwitchButton> self(this);
    _clickListener = _button->onClick.AddListener([self] {
        if (self)
            self->OnClick();
    });
    ShowState(IsOn());
}

void SwitchButton::OnEnable() {
    _stateListener = StateChanged().Subscribe(*this, [this](bool on) { OnStateChanged(on); });
    // Catches up with changes made while disabled, when no event was received.
    ShowState(IsOn());
}

void SwitchButton::OnDisable() {
    StateChanged().Unsubscribe(_stateListener);
}

void SwitchButton::OnDestroy() {
    if (_button)
        _button->onClick.RemoveListener(_clickListener);
}

void SwitchButton::OnClick() {
    SetOn(!IsOn());
}

void SwitchButton::OnStateChanged(bool on) {
    ShowState(on);
}

void SwitchButton::ShowState(bool on) {
    if (!_button)
        return;
    const auto& sprite = _onAndOffSprites[on ? 0 : 1];
    if (!sprite) {
        Log::Error("[ui] " + _kind + " on " + Object().Name() + " lacks the sprite for " +
                   (on ? "on" : "off"));
        return;
    }
    if (auto image = _button->TargetImage())
        image->sprite = sprite;
}
