/*
 * Joins a button to a stored setting in both directions. A click only writes the inverted value;
 * the sprite follows from the setting's change event. The click listener lasts from Awake to
 * OnDestroy, the setting's subscription from OnEnable to OnDisable.
 */
#include "game/ui/SettingSwitch.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"

void SettingSwitch::Awake() {
    _button = GetComponent<Button>();
    if (!_button) {
        Log::Error("[ui] the switch on " + Object().Name() + " has no button");
        return;
    }
    // A handle instead of a bare this, so a click that outlives the component does nothing.
    Handle<SettingSwitch> self(this);
    _clickListener = _button->onClick.AddListener([self] {
        if (self)
            self->OnClick();
    });
    ShowState(_setting.read());
}

void SettingSwitch::OnEnable() {
    _stateListener = _setting.changed->Subscribe(*this, [this](bool on) { ShowState(on); });
    // The setting may have changed while nothing was subscribed, so the sprite is brought up to
    // date here.
    ShowState(_setting.read());
}

void SettingSwitch::OnDisable() {
    _setting.changed->Unsubscribe(_stateListener);
}

void SettingSwitch::OnDestroy() {
    if (_button)
        _button->onClick.RemoveListener(_clickListener);
}

void SettingSwitch::OnClick() {
    _setting.write(!_setting.read());
}

void SettingSwitch::ShowState(bool on) {
    if (!_button)
        return;
    const auto& sprite = _onAndOffSprites[on ? 0 : 1];
    if (!sprite) {
        Log::Error("[ui] the switch on " + Object().Name() + " lacks the sprite for " +
                   (on ? "on" : "off"));
        return;
    }
    if (auto image = _button->TargetImage())
        image->sprite = sprite;
}
