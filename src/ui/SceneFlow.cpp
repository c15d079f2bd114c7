/*
 * Loads scenes either directly or under the loading panel. In the covered case the load waits for
 * the panel's show transition to complete.
 */
#include "ui/SceneFlow.h"

#include "engine/SceneManager.h"
#include "ui/LoadingPanel.h"
#include "ui/SharedUIManager.h"

void SceneFlow::LoadScene(const std::string& sceneName, bool showLoading, float loadingScreenSpeed) {
    Handle<LoadingPanel> panel = SharedUIManager::GetLoadingPanel();
    if (showLoading && panel) {
        // Set before Show so that the appearing animation already runs at this speed.
        panel->SetSpeed(loadingScreenSpeed);
        // The name is captured by value because the callback can run after this call has returned.
        panel->Show(true, [panel, sceneName] {
            SceneManager::LoadScene(sceneName);
            if (panel)
                panel->Hide(true, nullptr);
        });
        return;
    }
    SceneManager::LoadScene(sceneName);
}

void SceneFlow::LoadGame(bool showLoading, float loadingScreenSpeed) {
    LoadScene(GAME_SCENE, showLoading, loadingScreenSpeed);
}
