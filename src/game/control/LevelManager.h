#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "game/control/SavedGame.h"

class Board;
class GamePlayManager;

namespace Game {

// One game's score and game over: starts the game when created, adds up the board's points
// and turns the drag controller's game over into the game-wide GameOver.
class LevelManager : public Component {
public:
    enum class State { None = 0, Playing = 1, GameOver = 2 };

    LevelManager(Handle<Board> board, Handle<GamePlayManager> gamePlayManager);

    // The last LevelManager created.
    static Handle<LevelManager> Instance() { return _instance; }

    // A member named Board would hide the class, hence Get.
    Handle<Board> GetBoard() const { return _board; }
    Handle<GamePlayManager> GetGamePlayManager() const { return _gamePlayManager; }
    State CurrentState() const { return _currentState; }
    int Score() const { return _score; }

    void StartTheGame();
    // Keeps the game as it now is in the store, as one write, while it is being played: when it
    // starts (so a run cut short before the first move brings back the same tray) and when each
    // move has ended (the drag controller's MoveEnded).
    void KeepGame();
    // The game as the store keeps it.
    SavedGame Capture() const;
    void BoardOnScored(int score);
    // Also counts the finished game in TOTAL_GAME_COUNT (held at the int maximum), before the
    // game-wide GameOver, so every listener already sees the new count, and has the store
    // synced at the end of the frame.
    void GamePlayManagerOnGameOver();

    static inline Event<> GameStarted;
    static inline Event<> GameOver;

    static const char* StateName(State state);

protected:
    // When created: subscribes to the scene's drag controller and board, resumes the saved
    // game when this is the run's first game scene, then starts the game and keeps it. A scene
    // without them is a configuration error and throws InvalidOperationException.
    void Awake() override;
    // When it starts, once every component of the scene is there to hear the game-wide
    // GameOver: a resumed game in which no tray shape fits (a save edited by hand or written
    // by an older build) ends at once instead of waiting for a move that cannot be made.
    void Start() override;

private:
    // A saved game that cannot be read (damaged, or written by a later build) is logged, and
    // the new game stays.
    void ResumeSavedGame();
    void Resume(const SavedGame& saved);

    Handle<Board> _board;
    Handle<GamePlayManager> _gamePlayManager;
    State _currentState = State::None;
    int _score = 0;
    bool _resumed = false;

    static inline Handle<LevelManager> _instance;
};

} // namespace Game
