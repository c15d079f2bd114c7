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
    // More rectangles than this are joined, the pairs that add the fewest pixels first.
    static constexpr size_t MAX_RECTS = 12;
    // The coarse grid that gathers many small rectangles before they are paired.
    static constexpr int GRID_COLUMNS = 3;
    static constexpr int GRID_ROWS = 4;

private:
    // Adds `rect`, joined with every rectangle it touches (or nearly touches).
    static void Add(std::vector<SDL_Rect>& rects, SDL_Rect rect);
    // Grows the rectangles so that a resampled command they reach lies inside one of them
    // (drawn whole, as it is never cut by a clip); whether any grew.
    static bool HoldResampledWhole(const std::vector<DrawCommand>& commands, const SDL_Rect& area,
                                   std::vector<SDL_Rect>& rects);
    // Joins rectangles until at most MAX_RECTS are left.
    static void Cap(std::vector<SDL_Rect>& rects, const SDL_Rect& area);
};
