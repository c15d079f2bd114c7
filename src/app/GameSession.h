#pragma once

#include "app/Driver.h"
#include "engine/Runtime.h"

#include <ostream>

class Backend;

// One run of the game behind a backend, as every front end starts it: the runtime with the
// game's scenes, booted on the first scene, and the driver with every command of the game,
// printing to `out`. A front end adds its own commands to the driver and steps the runtime.
class GameSession {
public:
    GameSession(const Runtime::Options& options, Backend& backend, std::ostream& out);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Runtime& GetRuntime() { return _runtime; }
    World& GetWorld() { return _runtime.GetWorld(); }
    Driver& GetDriver() { return _driver; }

private:
    Runtime _runtime;
    Driver _driver;
};
