#pragma once

#include "game/ui/ShowHidable.h"

// The prompt that asks the player to rate the app, offered after enough games.
class RatingPopUp : public ShowHidable {
public:
    static constexpr int MIN_GAME_COUNT_AT_START = 5;
    static constexpr int MIN_GAME_COUNT_AFTER_LATER = 50;
    static inline const char* NEXT_MIN_COUNT_KEY = "Rating_NEXT_MIN_COUNT";

    static int NEXT_MIN_COUNT();
    static void SetNEXT_MIN_COUNT(int value);
    // Not rated yet and more games played than NEXT_MIN_COUNT.
    static bool Available();

    // The answer handlers do nothing while the prompt is hiding.
    void OnClickRate();
    void OnClickLater();

    // Shows the prompt when it is available, not already up and not yet offered in this run
    // of the app (the prompt lives for the whole run); returns whether it was shown.
    bool OfferOnce();

private:
    bool _offeredThisRun = false;
};
