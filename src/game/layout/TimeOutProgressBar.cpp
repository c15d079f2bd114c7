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
    _elapsed = 0;
}

void TimeOutProgressBar::Update() {
    // The frame times are summed in double and compared with a hair of slack: taking each
    // float frame time off the remaining time drifts, and 2 s at 60 frames per second would
    // end in frame 121 instead of 120.
    _elapsed += Time::DeltaTime();
    const double left = static_cast<double>(_maxTimeOut) - _elapsed;
    _currentTimeOut = left <= SUM_EPSILON ? 0.0f : static_cast<float>(left);
    SetNormalized(_maxTimeOut > 0 ? _currentTimeOut / _maxTimeOut : 0.0f);
    if (_currentTimeOut > 0)
        return;
    TimeOut.Raise(Handle<TimeOutProgressBar>(this));
    if (IsAlive())
        Object().SetActive(false);
}
