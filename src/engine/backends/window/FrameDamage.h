#pragma once

#include "engine/backends/window/DrawCommand.h"

#include <cstddef>
#include <vector>

// Where a frame differs from the one before it: with the software renderer the drawable keeps
// its pixels between frames, so only the rectangles returned here are drawn again (each
// filled by the commands that reach it, cut to it), which shows what drawing the whole frame
// shows.
//
// The two command lists are matched in order (a command that is the same picture in the same
// place, keeping its place among the matched ones); every command left unmatched, of either
// frame, marks its bounds. A pixel outside them is written by matched commands alone, in the
// same order both times, so it is already right.
class FrameDamage {
public:
    // Rectangles of `area` (the logical screen in drawable pixels) to draw again, none
    // overlapping; empty when nothing changed, `area` alone when most of it did.
    static void Between(const DrawCommandList& before, const DrawCommandList& now,
                        const SDL_Rect& area, std::vector<SDL_Rect>& rects);

    // Commands of one list are looked for this far ahead in the other when two differ.
    static constexpr size_t LOOKAHEAD = 32;
    // Rectangles nearer than this are drawn as one.
    static constexpr int JOIN_DISTANCE = 16;
    // More rectangles than this are drawn as the one around them all.
    static constexpr size_t MAX_RECTS = 12;

private:
    // Adds `rect`, joined with every rectangle it touches (or nearly touches).
    static void Add(std::vector<SDL_Rect>& rects, SDL_Rect rect);
};
