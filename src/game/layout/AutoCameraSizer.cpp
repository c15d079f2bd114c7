/*
 * Sets an orthographic camera's size once, so that a world width picked from a table fills the
 * screen. Init takes the screen's height / width, has the lookup interpolate a width from the
 * table, and converts that to the camera's size. The initialized flag is set last, so an Init that
 * threw can be called again.
 */
#include "game/layout/AutoCameraSizer.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <sstream>

void AutoCameraSizer::Awake() {
    Init();
}

void AutoCameraSizer::Init() {
    if (_initialized)
        return;
    _camera = GetComponent<Camera>();
    const float ratio = static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width());
    const float width = GetWidthForCurrentAspectRatio();
    if (!_camera)
        throw InvalidOperationException("AutoCameraSizer needs a camera on " + Object().Name());
    // The size is half the visible height: at 1080 × 1920 with a width of 9 it is 8, so 16 units
    // show vertically and 9 across.
    _camera->orthographicSize = ratio * width * 0.5f;
    _initialized = true;
}

float AutoCameraSizer::GetWidthForCurrentAspectRatio() const {
    return GetWidthForAspectRatio(static_cast<float>(Screen::Height()) /
                                  static_cast<float>(Screen::Width()));
}

float AutoCameraSizer::GetWidthForAspectRatio(float ratio) const {
    if (_aspectAndWidths.empty())
        throw InvalidOperationException("AutoCameraSizer has an empty aspect table");
    const int last = static_cast<int>(_aspectAndWidths.size()) - 1;
    int baseIndex = last;
    // Finds the first row at or above `ratio` and takes the row before it as the base, which is -1
    // when the first row already matches.
    for (int i = 0; i <= last; ++i) {
        if (_aspectAndWidths[static_cast<size_t>(i)].aspect >= ratio) {
            baseIndex = i - 1;
            break;
        }
    }
    if (baseIndex < 0)
        return _aspectAndWidths.front().width;
    if (baseIndex >= last)
        return _aspectAndWidths.back().width;
    const AspectAndWidth& low = _aspectAndWidths[static_cast<size_t>(baseIndex)];
    const AspectAndWidth& high = _aspectAndWidths[static_cast<size_t>(baseIndex) + 1];
    const float span = high.aspect - low.aspect;
    // Here low.aspect < ratio <= high.aspect: with rows 1.5 → 10 and 2 → 12, a ratio of 1.75 gives
    // t = 0.5 and a width of 11.
    const float t = span == 0 ? 0.0f : std::clamp((ratio - low.aspect) / span, 0.0f, 1.0f);
    std::ostringstream line;
    line << "N:" << t << " Base Index:" << baseIndex;
    Log::Info(line.str());
    return low.width + (high.width - low.width) * t;
}
