/*
 * Puts a randomly drawn word in the text before the base transition starts.
 */
#include "game/ui/LevelCompletePanel.h"

#include "engine/Exceptions.h"
#include "engine/Random.h"
#include "engine/widgets/Text.h"

namespace Game {

void LevelCompletePanel::Show(bool animate, Action completed) {
    if (Showing())
        throw InvalidOperationException("The wish-words panel is already shown");
    if (_text) {
        // The drawn number is the index itself, so it must stay below count: three words allow 0
        // to 2.
        const int count = static_cast<int>(_wishWords.size());
        _text->SetText(count > 0 ? _wishWords[static_cast<size_t>(Random::Range(0, count))]
                                 : std::string());
    }
    ShowHidable::Show(animate, std::move(completed));
}

} // namespace Game
