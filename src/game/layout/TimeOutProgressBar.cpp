#include "game/layout/TimeOutProgressBar.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/widgets/Image.h"

#include <algorithm>

TimeOutProgressBar::TimeOutProgressBar(Handle<Image> progressImage, float maxTimeOut)
    : _progressImage(std::move(progressImage)), _maxTimeOut(maxTimeOut) {}

float TimeOutProgressBar::Normalized() const {
    return _progressImage->fillAmount;
}

void TimeOutProgressBar::SetNormalized(float value) {
    _progressImage->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void TimeOutProgressBar::OnEnable() {
    _currentTimeOut = _maxTimeOut;
}

void TimeOutProgressBar::Update() {
    _currentTimeOut = std::max(0.0f, _currentTimeOut - Time::DeltaTime());
    SetNormalized(_maxTimeOut > 0 ? _currentTimeOut / _maxTimeOut : 0.0f);
    if (_currentTimeOut > 0)
        return;
    TimeOut.Raise(Handle<TimeOutProgressBar>(this));
    if (IsAlive())
        Object().SetActive(false);
}
