#pragma once

#include "engine/Handle.h"
#include "game/ui/ShowHidable.h"

class Text;

namespace Game {

class LevelManager;

// The in-game panel: the running score and the best score, and the button to the more panel.
class GamePlayPanel : public ShowHidable {
public:
    GamePlayPanel(Handle<Text> scoreTxt, Handle<Text> bestTxt)
        : _scoreTxt(scoreTxt), _bestTxt(bestTxt) {}

    static Handle<Game::LevelManager> GetLevelManager();
    void OnClickMore();

protected:
    // Every frame while the panel is active: writes the score, then the best score.
    void Update() override;

private:
    Handle<Text> _scoreTxt;
    Handle<Text> _bestTxt;
};

} // namespace Game
