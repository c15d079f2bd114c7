#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class AppSession;

// One move as the driver's `place` makes it: the tray slot and the board cell that its shape's
// origin lands on. The model of the rules that the end-to-end tests compare the game with.
struct Move {
    // What the game shows once a move has ended: the shape's cells in its colour, then every
    // full column and row emptied; the move scores its pieces plus R points a line.
    struct Outcome {
        std::vector<std::string> rows;
        int pieces = 0;
        int lines = 0;
        int Points() const;
    };

    int slot = 0;
    int x = 0;
    int y = 0;

    std::string PlaceCommand() const;
    // The outcome of this move made in `state` (a state whose tray holds a shape in `slot` that
    // fits at the cell).
    Outcome Predict(const nlohmann::json& state) const;
    // With the pointer held down at (pointerX, pointerY) on the shape of this move's slot:
    // waits until the shape is picked up and lifted, then moves the pointer by the gap between
    // the shape's origin and the move's cell and lets go, leaving the drop to run. False when
    // the shape was never lifted.
    bool DropOnceLifted(AppSession& app, float pointerX, float pointerY) const;
    // Presses on the shape of this move's slot in `state`, then DropOnceLifted.
    bool Drop(AppSession& app, const nlohmann::json& state) const;
};

// A press, move or release command at a world point.
std::string PointCommand(const char* verb, float x, float y);
