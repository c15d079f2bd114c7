#pragma once

#include "common/Singleton.h"
#include "engine/Event.h"

namespace MyGame {

// The persistent companion of every game: owns the counters that outlive a game. Both are
// read from and written to the store on every access.
class GameManager : public Singleton<GameManager> {
public:
    static inline const char* BEST_SCORE_KEY = "BEST_SCORE";
    static inline const char* TOTAL_GAME_COUNT_KEY = "TOTAL_GAME_COUNT";
    static constexpr int TARGET_FRAME_RATE = 60;

    static int BEST_SCORE();
    // Stores the value and raises TopScoreChanged only when it beats the stored best.
    static void SetBEST_SCORE(int value);
    static int TOTAL_GAME_COUNT();
    static void SetTOTAL_GAME_COUNT(int value);

    static inline Event<int> TopScoreChanged;

protected:
    // Once, when the first GameManager registers as the instance.
    void OnInit() override;
};

} // namespace MyGame
