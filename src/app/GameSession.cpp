/*
 * Starts the game in order: scenes are registered, the world is booted, then the driver is
 * extended.
 */
#include "app/GameSession.h"

#include "app/App.h"

GameSession::GameSession(const Runtime::Options& options, Backend& backend, std::ostream& out)
    : _runtime(options, &backend), _driver(_runtime, out) {
    App::RegisterScenes(_runtime.GetWorld());
    App::Boot(_runtime.GetWorld());
    App::ExtendDriver(_driver);
}
