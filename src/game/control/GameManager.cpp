#include "game/control/GameManager.h"

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/control/LoadingScreen.h"
#include "game/storage/PrefManager.h"

namespace MyGame {

int GameManager::BEST_SCORE() {
    return PrefManager::GetInt(BEST_SCORE_KEY, 0);
}

void GameManager::SetBEST_SCORE(int value) {
    if (value <= BEST_SCORE())
        return;
    PrefManager::SetInt(BEST_SCORE_KEY, value);
    TopScoreChanged.Raise(value);
}

int GameManager::TOTAL_GAME_COUNT() {
    return PrefManager::GetInt(TOTAL_GAME_COUNT_KEY, 0);
}

void GameManager::SetTOTAL_GAME_COUNT(int value) {
    PrefManager::SetInt(TOTAL_GAME_COUNT_KEY, value);
}

void GameManager::LoadScene(const std::string& sceneName, bool showLoading,
                            float loadingScreenSpeed) {
    LoadingScreen* screen = dynamic_cast<LoadingScreen*>(_loadingScreen.Get());
    if (showLoading && screen) {
        screen->SetSpeed(loadingScreenSpeed);
        Handle<Component> owner = _loadingScreen;
        screen->Show(true, [owner, sceneName] {
            SceneManager::LoadScene(sceneName);
            if (auto* covering = dynamic_cast<LoadingScreen*>(owner.Get()))
                covering->Hide(true, nullptr);
        });
        return;
    }
    SceneManager::LoadScene(sceneName);
}

void GameManager::SetLoadingScreen(Handle<Component> screen) {
    _loadingScreen = std::move(screen);
}

void GameManager::LoadGame(bool showLoading, float loadingScreenSpeed) {
    LoadScene(GAME_SCENE, showLoading, loadingScreenSpeed);
}

void GameManager::OnInit() {
    Time::SetTargetFrameRate(TARGET_FRAME_RATE);
}

} // namespace MyGame
