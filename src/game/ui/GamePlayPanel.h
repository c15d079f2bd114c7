#pragma once

#include "engine/Handle.h"
#include "game/ui/ShowHidable.h"

#include <optional>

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
    // Every frame while the panel is active: writes the score, then the best score, each only
    // when it differs from what the label shows.
    void Update() override;

private:
    // Sets `label` to `value` unless it shows `value` already; `shown` is what it shows.
    static void ShowNumber(const Handle<Text>& label, int value, std::optional<int>& shown);

    Handle<Text> _scoreTxt;
    Handle<Text> _bestTxt;
    std::optional<int> _shownScore;
    std::optional<int> _shownBest;
};

} // namespace Game
