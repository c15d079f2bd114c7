/*
 * Hands the scene name given at construction to GameManager when started.
 */
#include "game/ui/SceneLoader.h"

#include "game/control/GameManager.h"

void SceneLoader::Start() {
    MyGame::GameManager::LoadScene(_sceneName, true, 1.0f);
}
