#pragma once

#include "engine/Handle.h"
#include "engine/coroutines/Routine.h"
#include "game/ui/ShowHidable.h"

class GameObject;
class Text;

namespace Game {

// The game-over panel: once it has finished appearing it shows the final and best scores (and
// "New best!" when this game raised the best), asks for a rewarded video and runs one step of
// the ad pacing.
class GameOverPanel : public ShowHidable {
public:
    GameOverPanel(Handle<Text> bestTxt, Handle<Text> scoreTxt,
                  Handle<GameObject> newBestBadge = nullptr)
        : _bestTxt(bestTxt), _scoreTxt(scoreTxt), _newBestBadge(newBestBadge) {}

    // Reloads the active scene at once, without the loading screen.
    void OnClickRestart();
    // Started when the panel has finished appearing; checks at once and then in each frame
    // routine step, and offers the rating prompt once no ad is on screen any more.
    Routine OfferRatingEnumerator();

protected:
    // When the show transition has completed.
    void OnShowCompleted() override;

private:
    Handle<Text> _bestTxt;
    Handle<Text> _scoreTxt;
    // Shown with the scores when this game set a new best; hidden otherwise.
    Handle<GameObject> _newBestBadge;
};

} // namespace Game
