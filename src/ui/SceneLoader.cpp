#include "ui/SceneLoader.h"

#include "ui/SceneFlow.h"

void SceneLoader::Start() { SceneFlow::LoadScene(_sceneName, true, 1.0f); }
