#pragma once

#include "ui/ShowHidable.h"

// The animated loading screen that covers a scene load.
class LoadingPanel : public ShowHidable {
public:
    // The playback speed of the panel's animator, scaling its "Show" and "Hide"; 1 without one.
    float Speed() const;
    void SetSpeed(float value);
};
