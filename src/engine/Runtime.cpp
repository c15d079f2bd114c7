/*
 * Resets the shared engine state for a fresh run, opens the store, builds the world on it and
 * advances that world in equal time steps. Each frame ends by committing the store.
 */
#include "engine/Runtime.h"

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Application.h"

Runtime::Runtime(Options options, Backend* backend) {
    if (options.seed)
        Random::Seed(*options.seed);
    else
        Random::SeedFromEntropy();
    if (!options.assetDir.empty())
        Assets::SetRoot(options.assetDir);
    Assets::ClearCache();
    Input::Reset();
    AudioSource::ClearPlayed();
    Application::ResetQuit();
    Application::SetName(options.appName);
    Application::SetIdentifier(options.identifier);

    std::string storePath = ":memory:";
    if (options.persistentStore) {
        const std::string dataDir =
            options.dataDir.empty() ? Application::DefaultDataPath() : options.dataDir;
        Application::SetPersistentDataPath(dataDir);
        // The store makes the folder, and says so when it cannot.
        storePath = dataDir + "/" + options.storeFileName;
    }
    _store = std::make_unique<KeyValueStore>(storePath, std::move(options.keysKeptHighest));
    KeyValueStore::SetCurrent(_store.get());

    _frameTime = 1.0f / static_cast<float>(options.fps > 0 ? options.fps : 60);
    _world = std::make_unique<World>(backend);
    // The step holds a raw store pointer, so the store must outlive the world.
    _world->SetFrameEndStep([store = _store.get()] { store->Commit(); });
}

Runtime::~Runtime() {
    // The world goes first: its tear-down runs destroy hooks, which may still use the current
    // store.
    _world.reset();
    KeyValueStore::SetCurrent(nullptr);
}

void Runtime::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

void Runtime::Wait(float seconds) {
    // The slack absorbs float rounding: at 50 fps, fifty steps of 0.02f sum to just under 1 s, and
    // without it Wait(1) would run a 51st frame.
    const double end = _world->TimeSinceStart() + seconds - 1e-6;
    while (_world->TimeSinceStart() < end)
        Step();
}
