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

std::optional<std::string> GameManager::TakeSavedGame() {
    if (!FirstGameOfTheRun()) {
        KeepSavedGame("");
        return std::nullopt;
    }
    _savedGameTaken = true;
    std::string text = PrefManager::GetString(SAVED_GAME_KEY, "");
    if (text.empty())
        return std::nullopt;
    return text;
}

void GameManager::KeepSavedGame(const std::string& text) {
    // Written only when it changes (an emptied save stays empty).
    if (PrefManager::GetString(SAVED_GAME_KEY, "") != text)
        PrefManager::SetString(SAVED_GAME_KEY, text);
}

bool GameManager::FirstGameOfTheRun() {
    return !_savedGameTaken;
}

void GameManager::LoadScene(const std::string& sceneName, bool showLoading,
                            float loadingScreenSpeed) {
    // A restart (from the game-over or the more panel) is a new game from the moment it is
    // chosen: a quit during its loading screen must not bring the old one back.
    if (sceneName == GAME_SCENE && !FirstGameOfTheRun())
        KeepSavedGame("");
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
