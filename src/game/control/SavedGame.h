#pragma once

#include "base/Coord.h"

#include <optional>
#include <string>
#include <vector>

// An unfinished game as the store keeps it between runs: the board's cells with their colours,
// the tray's shapes with their colours and cells (turns included), and the score. Nothing of the
// shape generator is kept. Stored as JSON text under its own key, with a format version: this
// build reads every version up to FORMAT_VERSION. GameManager keeps it in the store.
struct SavedGame {
    struct TrayShape {
        int color = 0;
        std::vector<Coord> cells;
    };

    int size = 0;
    // size × size colour indices, row y = 0 first; -1 for an empty cell.
    std::vector<int> cells;
    // One entry per tray slot; none for an empty slot.
    std::vector<std::optional<TrayShape>> tray;
    int score = 0;

    std::string Encode() const;
    // None when the text is not a saved game this build can read, with the reason in `error`.
    // Colours must be below `colorCount`, the board `boardSize` wide, the tray `slotCount` long.
    static std::optional<SavedGame> Decode(const std::string& text, int boardSize, int slotCount,
                                           int colorCount, std::string& error);

    static constexpr int FORMAT_VERSION = 1;
};
