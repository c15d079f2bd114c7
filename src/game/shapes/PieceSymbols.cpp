/*
 * Passes the colour-symbol setting on to the shared piece sprites. The subscription covers later
 * changes, and the direct call at enabling covers the present state, including changes made while
 * disabled.
 */
#include "game/shapes/PieceSymbols.h"

#include "game/shapes/PieceSprites.h"
#include "game/storage/DisplaySettings.h"

void PieceSymbols::OnEnable() {
    _listener = DisplaySettings::ColorSymbolsChanged.Subscribe(*this, &PieceSymbols::Show);
    Show(DisplaySettings::ColorSymbols());
}

void PieceSymbols::OnDisable() {
    DisplaySettings::ColorSymbolsChanged.Unsubscribe(_listener);
}

void PieceSymbols::Show(bool shown) {
    PieceSprites::DEFAULT()->ShowSymbols(shown ? PieceSprites::Symbols::Shown
                                               : PieceSprites::Symbols::Hidden);
}
