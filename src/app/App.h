#pragma once

#include <string>

class Driver;
class World;

// The game's scenes and start-up, shared by every front end.
class App {
public:
    // Registers every scene of the game with the world.
    static void RegisterScenes(World& world);
    // Makes the components that live for the whole run and loads the first scene.
    static void Boot(World& world);
    // Adds the game's commands and state fields to the driver.
    static void ExtendDriver(Driver& driver);

    static constexpr const char* FIRST_SCENE = "Splash";
};
