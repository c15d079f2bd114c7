/*
 * Compares the draw commands of two successive frames and produces a short list of rectangles
 * covering the pixels to redraw. Between walks both lists in step and passes the bounds of
 * unmatched commands, cut to the area, to Add, which keeps the rectangles disjoint.
 * HoldResampledWhole and Cap then alternate, since joining can break what holding settled. No
 * state outlives a call: the caller's vector carries the rectangles from step to step.
 */
#include "engine/backends/window/FrameDamage.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>

namespace {
// Strict comparisons: at distance 0, rectangles that only share an edge do not touch. At
// JOIN_DISTANCE a gap of 15 pixels counts and one of 16 does not.
bool Touches(const SDL_Rect& a, const SDL_Rect& b, int distance) {
    return a.x - distance < b.x + b.w && b.x - distance < a.x + a.w && a.y - distance < b.y + b.h &&
           b.y - distance < a.y + a.h;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{left, top, right - left, bottom - top};
}

long long Area(const SDL_Rect& rect) {
    return static_cast<long long>(rect.w) * rect.h;
}
} // namespace

void FrameDamage::Add(std::vector<SDL_Rect>& rects, SDL_Rect rect) {
    // Joining may make the rectangle reach others it did not: look again until none is near.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            if (!Touches(rects[i], rect, JOIN_DISTANCE))
                continue;
            rect = Union(rect, rects[i]);
            // The last entry fills the freed slot, so the list's order means nothing. Each join
            // shortens the list, which is why the loop ends.
            rects[i] = rects.back();
            rects.pop_back();
            joined = true;
            break;
        }
    }
    rects.push_back(rect);
}

void FrameDamage::Between(const DrawCommandList& before, const DrawCommandList& now,
                          const SDL_Rect& area, std::vector<SDL_Rect>& rects) {
    rects.clear();
    const std::vector<DrawCommand>& old = before.commands;
    const std::vector<DrawCommand>& fresh = now.commands;
    auto mark = [&](const DrawCommand& command) {
        SDL_Rect cut{0, 0, 0, 0};
        if (SDL_IntersectRect(&command.bounds, &area, &cut))
            Add(rects, cut);
    };
    auto same = [&](size_t i, size_t j) {
        return DrawCommandList::Same(before, old[i], now, fresh[j]);
    };
    size_t i = 0, j = 0;
    while (i < old.size() && j < fresh.size()) {
        if (same(i, j)) {
            ++i;
            ++j;
            continue;
        }
        // The nearer resumption wins: commands gone from the old list, or new in this one.
        size_t gone = 0, added = 0;
        // With A B C before and A C now, B meets C: old[i + 1] matches, so gone becomes 1, only B
        // is marked and C pairs up again. On a tie the old list's commands are dropped first.
        for (size_t k = 1; k <= LOOKAHEAD && (gone == 0 || added == 0); ++k) {
            if (gone == 0 && i + k < old.size() && same(i + k, j))
                gone = k;
            if (added == 0 && j + k < fresh.size() && same(i, j + k))
                added = k;
        }
        if (gone != 0 && (added == 0 || gone <= added)) {
            for (; gone > 0; --gone)
                mark(old[i++]);
        } else if (added != 0) {
            for (; added > 0; --added)
                mark(fresh[j++]);
        } else {
            // Treated as one command replaced by another: both the pixels it used to cover and
            // those it covers now need redrawing.
            mark(old[i++]);
            mark(fresh[j++]);
        }
    }
    for (; i < old.size(); ++i)
        mark(old[i]);
    for (; j < fresh.size(); ++j)
        mark(fresh[j]);
    if (rects.empty())
        return;
    // Capping joins rectangles, which may then reach a resampled command: both run until
    // neither changes anything.
    for (bool changed = true; changed;) {
        // Holding adds only rectangles that overlap an existing one, so Add merges them and the
        // count never rises; growth is bounded by the area, so the loop settles.
        changed = HoldResampledWhole(fresh, area, rects);
        if (rects.size() > MAX_RECTS) {
            Cap(rects, area);
            changed = true;
        }
    }
    // Disjoint rectangles let the areas be summed without counting a pixel twice. Of 1000 by 1000
    // pixels, 750,000 damaged keep their rectangles; 750,001 become one full redraw.
    long long damaged = 0;
    for (const SDL_Rect& rect : rects)
        damaged += Area(rect);
    if (damaged * 4 > Area(area) * 3)
        rects.assign(1, area);
}

bool FrameDamage::HoldResampledWhole(const std::vector<DrawCommand>& commands, const SDL_Rect& area,
                                     std::vector<SDL_Rect>& rects) {
    bool any = false;
    for (bool grown = true; grown;) {
        grown = false;
        for (const DrawCommand& command : commands) {
            if (command.clipExact)
                continue;
            SDL_Rect cut{0, 0, 0, 0};
            if (!SDL_IntersectRect(&command.bounds, &area, &cut))
                continue;
            const bool reached = std::any_of(rects.begin(), rects.end(),
                                             [&](const SDL_Rect& r) { return Touches(r, cut, 0); });
            const bool inside = std::any_of(rects.begin(), rects.end(),
                                            [&](const SDL_Rect& r) { return Contains(r, cut); });
            // A command already inside one rectangle is skipped, or the passes would never end.
            // One added whole may reach commands earlier in the list, hence another pass.
            if (reached && !inside) {
                Add(rects, cut);
                grown = any = true;
            }
        }
    }
    return any;
}

void FrameDamage::Cap(std::vector<SDL_Rect>& rects, const SDL_Rect& area) {
    if (rects.size() > MAX_RECTS * 4) {
        // Many small changes (a burst of particles): each cell of a coarse grid over the area
        // first gathers those whose middle it holds, so the pairing below sees few.
        std::array<std::optional<SDL_Rect>, GRID_COLUMNS * GRID_ROWS> cells;
        for (const SDL_Rect& rect : rects) {
            // For an area starting at 0 and 300 wide, a rectangle at x 90, 40 wide, has its middle
            // at 110: 110 * 3 / 300 gives column 1.
            const int column =
                std::clamp((rect.x + rect.w / 2 - area.x) * GRID_COLUMNS / std::max(1, area.w), 0,
                           GRID_COLUMNS - 1);
            const int row = std::clamp(
                (rect.y + rect.h / 2 - area.y) * GRID_ROWS / std::max(1, area.h), 0, GRID_ROWS - 1);
            std::optional<SDL_Rect>& cell = cells[static_cast<size_t>(row * GRID_COLUMNS + column)];
            cell = cell ? Union(*cell, rect) : rect;
        }
        rects.clear();
        for (const std::optional<SDL_Rect>& cell : cells)
            if (cell)
                Add(rects, *cell);
    }
    // The pair whose joint rectangle adds the fewest pixels is joined, until few are left.
    while (rects.size() > MAX_RECTS) {
        size_t first = 0, second = 1;
        long long fewest = std::numeric_limits<long long>::max();
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                // Squares of 10 by 10 at x 0 and 30 in one row join to 40 by 10, adding 400 - 200
                // = 200 pixels.
                const long long added =
                    Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (added < fewest) {
                    fewest = added;
                    first = i;
                    second = j;
                }
            }
        const SDL_Rect joined = Union(rects[first], rects[second]);
        // second is the larger index, so it is erased before first; the other order would shift
        // it.
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(second));
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(first));
        Add(rects, joined);
    }
}
