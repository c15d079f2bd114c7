#pragma once

#include "engine/Component.h"
#include "engine/coroutines/Routine.h"

// The first scene's flow: asks for ad consent on the first run, then opens the game behind
// the loading screen.
class Splash : public Component {
public:
    // Started when the splash starts; checks the stored consent once per frame in the routine
    // step until it is answered.
    Routine SplashRoutine();

protected:
    // Before the first frame: runs the splash routine, whose first step runs at once.
    void Start() override;
};
