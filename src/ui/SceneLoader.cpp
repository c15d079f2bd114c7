/*
 * Passes its scene name to GameManager when the component starts.
 */
#include "ui/SceneLoader.h"

#include "control/GameManager.h"

void SceneLoader::Start() { MyGame::GameManager::LoadScene(_sceneName, true, 1.0f); }
