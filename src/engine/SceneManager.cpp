#include "engine/SceneManager.h"

#include "engine/World.h"
#include "engine/store/KeyValueStore.h"

void SceneManager::Register(const std::string& name, std::function<void()> builder) {
    World::Current().RegisterScene(name, std::move(builder));
}

void SceneManager::LoadScene(const std::string& name) {
    World::Current().LoadScene(name);
    // A scene load is a moment worth making the store durable for.
    KeyValueStore::Current().RequestSync();
}

const std::string& SceneManager::ActiveSceneName() {
    return World::Current().ActiveSceneName();
}

int64_t SceneManager::LoadCount() {
    return World::Current().SceneLoadCount();
}
