/*
 * Keeps the best score and game count in PrefManager rather than in fields, and loads scenes
 * either directly or behind the shared loading panel. With the panel, the load is handed over as a
 * callback to Show.
 */
#include "control/GameManager.h"

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "storage/PrefManager.h"
#include "ui/LoadingPanel.h"
#include "ui/SharedUIManager.h"

namespace MyGame {

int GameManager::BEST_SCORE() { return PrefManager::GetInt(BEST_SCORE_KEY, 0); }

void GameManager::SetBEST_SCORE(int value) {
    // An equal score counts as no improvement: with 50 stored, 50 does nothing and 51 is stored
    // and announced.
    if (value <= BEST_SCORE())
        return;
    // Stored before the event is raised, so a handler that reads BEST_SCORE gets the new value.
    PrefManager::SetInt(BEST_SCORE_KEY, value);
    TopScoreChanged.Raise(value);
}

int GameManager::TOTAL_GAME_COUNT() { return PrefManager::GetInt(TOTAL_GAME_COUNT_KEY, 0); }

void GameManager::SetTOTAL_GAME_COUNT(int value) { PrefManager::SetInt(TOTAL_GAME_COUNT_KEY, value); }

void GameManager::LoadScene(const std::string& sceneName, bool showLoading, float loadingScreenSpeed) {
    Handle<LoadingPanel> panel = SharedUIManager::GetLoadingPanel();
    if (showLoading && panel) {
        panel->SetSpeed(loadingScreenSpeed);
        panel->Show(true, [panel, sceneName] {
            SceneManager::LoadScene(sceneName);
            // Tested again because the panel may have been destroyed by this point, for instance
            // along with the old scene.
            if (panel)
                panel->Hide(true, nullptr);
        });
        return;
    }
    SceneManager::LoadScene(sceneName);
}

void GameManager::LoadGame(bool showLoading, float loadingScreenSpeed) {
    LoadScene(GAME_SCENE, showLoading, loadingScreenSpeed);
}

void GameManager::OnInit() { Time::SetTargetFrameRate(TARGET_FRAME_RATE); }

} // namespace MyGame
