/*
 * Keeps the best score, game count and unfinished game in the preferences, and starts scene loads.
 * An accepted load of the game scene after the run's first one goes through LeaveGame, which
 * empties the save and blocks further ones until the new scene calls TakeSavedGame. Two static
 * flags carry this across scenes, and BeginRun resets them.
 */
#include "game/control/GameManager.h"

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/control/LoadingScreen.h"
#include "game/storage/PrefManager.h"
#include "game/storage/StoreCache.h"

namespace MyGame {

int GameManager::BEST_SCORE() {
    static StoreCache<int> cached;
    return cached.Get([] { return PrefManager::GetInt(BEST_SCORE_KEY, 0); });
}

void GameManager::SetBEST_SCORE(int value) {
    if (value <= BEST_SCORE())
        return;
    // Written before the event is raised, so the store already holds the new best when listeners
    // run.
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
    _gameLeft = false;
    if (!FirstGameOfTheRun()) {
        KeepSavedGame("");
        return std::nullopt;
    }
    // Set even when no text is found, so the next game scene counts as a restart either way.
    _savedGameTaken = true;
    std::string text = PrefManager::GetString(SAVED_GAME_KEY, "");
    if (text.empty())
        return std::nullopt;
    return text;
}

void GameManager::KeepSavedGame(const std::string& text) {
    // Only non-empty text is refused, so the save can still be cleared after a restart was
    // accepted.
    if (_gameLeft && !text.empty())
        return;
    // Written only when it changes (an emptied save stays empty).
    if (PrefManager::GetString(SAVED_GAME_KEY, "") != text)
        PrefManager::SetString(SAVED_GAME_KEY, text);
}

bool GameManager::FirstGameOfTheRun() {
    return !_savedGameTaken;
}

void GameManager::LeaveGame(const std::string& sceneName) {
    if (sceneName != GAME_SCENE || FirstGameOfTheRun())
        return;
    KeepSavedGame("");
    _gameLeft = true;
}

void GameManager::LoadScene(const std::string& sceneName, bool showLoading,
                            float loadingScreenSpeed) {
    LoadingScreen* screen = dynamic_cast<LoadingScreen*>(_loadingScreen.Get());
    if (showLoading && screen) {
        screen->SetSpeed(loadingScreenSpeed);
        // The callback keeps a handle and resolves it again after the load request, because the
        // screen may be gone by then.
        Handle<Component> owner = _loadingScreen;
        // Throws when the loading screen is still up: then nothing is loaded, and the game on
        // the screen goes on with its save.
        screen->Show(true, [owner, sceneName] {
            SceneManager::LoadScene(sceneName);
            if (auto* covering = dynamic_cast<LoadingScreen*>(owner.Get()))
                covering->Hide(true, nullptr);
        });
        LeaveGame(sceneName);
        return;
    }
    // Marked before the load: TakeSavedGame in the new scene clears the mark, and setting it
    // afterwards would block that game's saves.
    LeaveGame(sceneName);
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
