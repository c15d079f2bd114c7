#pragma once

#include <string>

// Scene loading with the optional animated loading screen of the shared dialogs. The loading
// panel survives the load it covers: it finishes appearing, the load is requested, and it
// disappears over the new scene.
class SceneFlow {
public:
    static inline const char* GAME_SCENE = "Main";

    // Without a loading panel the load is requested at once. With showLoading while the loading
    // panel is still up, its Show rejects the call and no second load is requested.
    static void LoadScene(const std::string& sceneName, bool showLoading, float loadingScreenSpeed);
    static void LoadGame(bool showLoading, float loadingScreenSpeed);
};
