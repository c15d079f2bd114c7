#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "game/common/Singleton.h"

#include <optional>
#include <string>

namespace MyGame {

// App-wide counters and scene loads: the best score and the game count, which outlive every
// game and are read from and written to the store on every access, and the scene loads behind
// the loading screen.
class GameManager : public Singleton<GameManager> {
public:
    static inline const char* BEST_SCORE_KEY = "BEST_SCORE";
    static inline const char* TOTAL_GAME_COUNT_KEY = "TOTAL_GAME_COUNT";
    // The unfinished game (SavedGame's text), a key of this game beyond the original list.
    static inline const char* SAVED_GAME_KEY = "SavedGame";
    static constexpr int TARGET_FRAME_RATE = 60;

    static int BEST_SCORE();
    // Stores the value and raises TopScoreChanged only when it beats the stored best.
    static void SetBEST_SCORE(int value);
    static int TOTAL_GAME_COUNT();
    static void SetTOTAL_GAME_COUNT(int value);

    static inline const char* GAME_SCENE = "Main";
    // The component scene loads cover themselves with; it implements LoadingScreen (anything
    // else counts as none). The shared UI registers its loading panel.
    static void SetLoadingScreen(Handle<Component> screen);
    // With showLoading and a registered loading screen, the load is requested once the loading
    // screen has finished appearing, and the screen then disappears over the new scene (it
    // survives the load it covers). Without a loading panel the load is requested at once.
    // With showLoading while the loading panel is still up, its Show rejects the call and no
    // second load is requested.
    static void LoadScene(const std::string& sceneName, bool showLoading, float loadingScreenSpeed);
    static void LoadGame(bool showLoading, float loadingScreenSpeed);

    static inline Event<int> TopScoreChanged;

    // The unfinished game kept in the store, taken by each game scene as it is created: the
    // run's first one answers the saved text (none when there is none); every later one
    // empties the save, since a restart starts a new game.
    static std::optional<std::string> TakeSavedGame();
    // Keeps `text` as the unfinished game (empty: none). From the moment a restart has been
    // accepted (LoadScene of the game scene after the run's first) until the new game scene
    // takes the save, the save stays empty: a move of the game being left that ends under the
    // loading screen is not kept.
    static void KeepSavedGame(const std::string& text);
    // A new run of the app begins (its boot): its first game scene may resume.
    static void BeginRun() {
        _savedGameTaken = false;
        _gameLeft = false;
    }

protected:
    // Once, when the first GameManager registers as the instance.
    void OnInit() override;

private:
    static bool FirstGameOfTheRun();
    // A load of `sceneName` has been accepted: when it is a restart, the save is emptied and
    // the game being left keeps no more.
    static void LeaveGame(const std::string& sceneName);

    static inline Handle<Component> _loadingScreen;
    // Whether this run's first game scene has taken its saved game.
    static inline bool _savedGameTaken = false;
    // Whether a restart has been accepted and its game scene has not yet been created.
    static inline bool _gameLeft = false;
};

} // namespace MyGame
