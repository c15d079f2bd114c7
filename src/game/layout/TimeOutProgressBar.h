#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

class Image;

// A countdown shown by the fill of an image. Each enable restarts it from the full time; when
// it runs out it raises TimeOut once and deactivates its own object.
class TimeOutProgressBar : public Component {
public:
    Event<Handle<TimeOutProgressBar>> TimeOut;

    TimeOutProgressBar() = default;
    TimeOutProgressBar(Handle<Image> progressImage, float maxTimeOut);

    float MaxTimeOut() const { return _maxTimeOut; }
    void SetMaxTimeOut(float value) { _maxTimeOut = value; }
    float CurrentTimeOut() const { return _currentTimeOut; }
    // The image's fill amount; writing clamps the value to [0, 1].
    float Normalized() const;
    void SetNormalized(float value);

protected:
    // Each time it is enabled: the countdown starts from the full time.
    void OnEnable() override;
    // Every frame: counts the frame time down and shows the remaining fraction. The end is
    // tested on the remaining time, so a full time of 0 runs out in the first frame.
    void Update() override;

private:
    // Float frame times summed over many frames land a hair off the exact total.
    static constexpr double SUM_EPSILON = 1e-6;

    Handle<Image> _progressImage;
    float _maxTimeOut = 0;
    float _currentTimeOut = 0;
    // Game time since the last enable.
    double _elapsed = 0;
};
