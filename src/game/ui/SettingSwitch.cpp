#include "game/ui/SettingSwitch.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"

void SettingSwitch::Awake() {
    _button = GetComponent<Button>();
    _label = GetComponentInChildren<Text>();
    if (!_button || !_setting.read || !_setting.write) {
        Log::Error("[ui] SettingSwitch on " + Object().Name() +
                   " needs a button and a setting to read and write");
        return;
    }
    Handle<SettingSwitch> self(this);
    _clickListener = _button->onClick.AddListener([self] {
        if (self)
            self->OnClick();
    });
}

void SettingSwitch::OnEnable() {
    if (_setting.changed)
        _changedListener = _setting.changed->Subscribe(*this, [this](bool on) { Show(on); });
    if (_setting.read)
        Show(_setting.read());
}

void SettingSwitch::OnDisable() {
    if (_setting.changed)
        _setting.changed->Unsubscribe(_changedListener);
}

void SettingSwitch::OnDestroy() {
    if (_button)
        _button->onClick.RemoveListener(_clickListener);
}

void SettingSwitch::OnClick() {
    if (!_setting.read || !_setting.write)
        return;
    _setting.write(!_setting.read());
    // A setting without a change event is shown anew here.
    if (!_setting.changed)
        Show(_setting.read());
}

std::string SettingSwitch::Caption(bool on) const {
    return _setting.title + (on ? ": On" : ": Off");
}

void SettingSwitch::Show(bool on) {
    if (_label)
        _label->SetText(Caption(on));
}
