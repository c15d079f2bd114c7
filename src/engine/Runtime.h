#pragma once

#include "engine/Backend.h"
#include "engine/World.h"
#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One run of the app: the world, the persistent store in the data folder, the asset folder,
// the seed of the shared generator and a fixed simulated frame time. Front ends (headless
// driver, window, browser) own one and step it.
class Runtime {
public:
    struct Options {
        std::optional<uint64_t> seed;
        std::string dataDir;  // empty: the user's data folder
        std::string assetDir; // empty: the assets the build was made with
        int fps = 60;
        bool persistentStore = true;
        // Who the app is: its short name (which names the default data folder), its package
        // identifier and its store's file inside the data folder.
        std::string appName = "app";
        std::string identifier;
        std::string storeFileName = "store.db";
        // Store keys whose int never goes down, whoever else writes the file.
        std::vector<std::string> keysKeptHighest;
    };

    Runtime(Options options, Backend* backend);
    ~Runtime();

    World& GetWorld() { return *_world; }
    KeyValueStore& Store() { return *_store; }
    float FrameTime() const { return _frameTime; }

    void Step() { _world->RunFrame(_frameTime); }
    void Step(int frames);
    // Runs frames until `seconds` of game time have passed.
    void Wait(float seconds);

private:
    std::unique_ptr<KeyValueStore> _store;
    std::unique_ptr<World> _world;
    float _frameTime = 1.0f / 60.0f;
};
