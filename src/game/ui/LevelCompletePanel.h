#pragma once

#include "engine/Handle.h"
#include "game/ui/ShowHidable.h"

#include <string>
#include <vector>

class Text;

namespace Game {

// The wish-words panel: shows one of its words, drawn at random, each time it is shown.
class LevelCompletePanel : public ShowHidable {
public:
    LevelCompletePanel(Handle<Text> text, std::vector<std::string> wishWords)
        : _text(text), _wishWords(std::move(wishWords)) {}

    // Without words the text is emptied. On a panel that is already up it is rejected, with
    // nothing changed, like the base Show.
    void Show(bool animate, Action completed) override;

private:
    Handle<Text> _text;
    std::vector<std::string> _wishWords;
};

} // namespace Game
