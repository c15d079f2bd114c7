#pragma once

#include "engine/Runtime.h"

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

    // The runtime options every front end starts from: the app's name, package identifier and
    // store file.
    static Runtime::Options RuntimeOptions();
    // Where the data assets are: beside the program in a build, INSTALLED_ASSETS from it once
    // installed; empty when neither folder is there.
    static std::string FindAssets();

    static constexpr const char* FIRST_SCENE = "Splash";
    static constexpr const char* NAME = "blockpuzzle";
    static constexpr const char* IDENTIFIER = "org.blockpuzzle.game";
    static constexpr const char* STORE_FILE = "blockpuzzle.db";
    // The project's version and the installed assets' place relative to the installed program,
    // both from the build.
    static constexpr const char* VERSION = BP_VERSION;
    static constexpr const char* INSTALLED_ASSETS = BP_INSTALLED_ASSETS;
};
