#pragma once

#include <functional>

// What GameManager's scene loads need of a loading screen. The shared UI's loading panel is
// one and registers itself (GameManager::SetLoadingScreen), so play control never names a
// panel.
class LoadingScreen {
public:
    virtual ~LoadingScreen() = default;

    // Scales the speed of the screen's show and hide.
    virtual void SetSpeed(float value) = 0;
    // Brings the screen up; `completed` runs once it covers the scene. Rejected (an
    // InvalidOperationException) while the screen is already up.
    virtual void Show(bool animate, std::function<void()> completed) = 0;
    virtual void Hide(bool animate, std::function<void()> completed) = 0;
};
