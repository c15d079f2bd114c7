/*
 * Models a move on its own, apart from the game, and also plays that move through pointer input.
 * Predict works on a copy of the board from a state's JSON, while Drop and DropOnceLifted send
 * press, move and release commands to a running session. Drop supplies the press and
 * DropOnceLifted the rest, so a caller that pressed by itself can join at the second step.
 */
#include "Move.h"

#include "AppSession.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {
// A picked-up shape that has finished rising above the finger.
bool Lifted(const json& state) {
    return state["dragging"].get<bool>() && !state["lifting"].get<bool>();
}
} // namespace

int Move::Outcome::Points() const {
    // A move of 3 cells that fills 2 lines on an 8-row board scores 3 + 8 * 2 = 19.
    return pieces + static_cast<int>(rows.size()) * lines;
}

std::string Move::PlaceCommand() const {
    return "place " + std::to_string(slot) + " " + std::to_string(x) + " " + std::to_string(y);
}

Move::Outcome Move::Predict(const json& state) const {
    Outcome out;
    for (const auto& row : state["board"])
        out.rows.push_back(row.get<std::string>());
    const int size = static_cast<int>(out.rows.size());
    const json& shape = state["tray"][static_cast<size_t>(slot)];
    // The board holds colours as single characters, so colour 3 is written as '3'; this works for
    // 0 to 9 only.
    const char color = static_cast<char>('0' + shape["color"].get<int>());
    // Rows are listed from the top down while y counts up from the bottom, so on 8 rows cell (2,
    // 0) is character 2 of rows[7]. There is no range check: the shape has to fit.
    auto cell = [&](int cx, int cy) -> char& {
        return out.rows[static_cast<size_t>(size - 1 - cy)][static_cast<size_t>(cx)];
    };
    for (const auto& c : shape["cells"]) {
        cell(x + c[0].get<int>(), y + c[1].get<int>()) = color;
        ++out.pieces;
    }
    // Every full line is found before any is emptied. Clearing a column at once would put a gap in
    // a full row that crosses it, and that row would no longer count.
    std::vector<int> fullColumns, fullRows;
    for (int i = 0; i < size; ++i) {
        bool column = true, row = true;
        for (int j = 0; j < size; ++j) {
            column = column && cell(i, j) != '.';
            row = row && cell(j, i) != '.';
        }
        if (column)
            fullColumns.push_back(i);
        if (row)
            fullRows.push_back(i);
    }
    for (int cx : fullColumns)
        for (int cy = 0; cy < size; ++cy)
            cell(cx, cy) = '.';
    for (int cy : fullRows)
        for (int cx = 0; cx < size; ++cx)
            cell(cx, cy) = '.';
    out.lines = static_cast<int>(fullColumns.size() + fullRows.size());
    return out;
}

bool Move::DropOnceLifted(AppSession& app, float pointerX, float pointerY) const {
    const json lifted = StepUntil(app, Lifted).back();
    EXPECT_TRUE(Lifted(lifted)) << lifted.dump();
    // StepUntil can end without the shape lifted, and the origin read below would then be the
    // wrong one to measure from.
    if (!Lifted(lifted))
        return false;
    const auto& geometry = lifted["geometry"];
    const auto& origin = lifted["tray"][static_cast<size_t>(slot)]["origin"];
    const float pitch = geometry["pitch"].get<float>();
    const float cellX = geometry["origin"][0].get<float>() + pitch * static_cast<float>(x);
    const float cellY = geometry["origin"][1].get<float>() + pitch * static_cast<float>(y);
    // The shape keeps its offset from the pointer, so the pointer travels the same gap as the
    // origin: pointer 1.0, origin 0.5 and target 2.5 give 3.0.
    const float dropX = pointerX + cellX - origin[0].get<float>();
    const float dropY = pointerY + cellY - origin[1].get<float>();
    app.Send(PointCommand("move", dropX, dropY));
    app.Send(PointCommand("release", dropX, dropY));
    return true;
}

bool Move::Drop(AppSession& app, const json& state) const {
    const json& center = state["tray"][static_cast<size_t>(slot)]["center"];
    const float pointerX = center[0].get<float>(), pointerY = center[1].get<float>();
    app.Send(PointCommand("press", pointerX, pointerY));
    return DropOnceLifted(app, pointerX, pointerY);
}

std::string PointCommand(const char* verb, float x, float y) {
    return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y);
}
