#pragma once

#include "base/Coord.h"
#include "engine/Handle.h"
#include "engine/coroutines/Routine.h"
#include "game/board/DropPreview.h"

class Board;
class Shape;

// Putting whole shapes on the board: at once, or as the animated drop of the dragged shape with
// its scoring, flight and line clearing.
class BoardPlacer {
public:
    explicit BoardPlacer(Board& board) : _board(board) {}
    BoardPlacer(const BoardPlacer&) = delete;
    BoardPlacer& operator=(const BoardPlacer&) = delete;

    // The routines step in the routine phase of the frames they span, their first step inside
    // the call that starts or awaits them; each ends early once the board is gone.
    Routine HandlePlaceDragShape();
    Routine AddShapeWithAnim(Handle<Shape> shape, Coord coordinate);
    Routine CompleteMatchLines();
    Routine CompleteLine(DropPreview::Line line);

    void AddShape(const Handle<Shape>& shape, Coord coordinate);
    bool IsPlacing() const { return _placingCount > 0; }

private:
    Board& _board;
    // Drops whose routine has started and not yet ended or been stopped.
    int _placingCount = 0;
};
