#pragma once

#include "game/control/LoadingScreen.h"
#include "game/ui/ShowHidable.h"

// The animated loading screen that covers a scene load. It takes pointer hits while it shows
// and stops taking them as soon as it starts hiding, so a touch on the scene underneath during
// the fade already reaches it.
class LoadingPanel : public ShowHidable, public LoadingScreen {
public:
    // The playback speed of the panel's animator, scaling its "Show" and "Hide"; 1 without one.
    float Speed() const;
    void SetSpeed(float value) override;

    void Show(bool animate, Action completed) override;
    void Hide(bool animate, Action completed) override;

private:
    void SetTakesHits(bool value);
};
