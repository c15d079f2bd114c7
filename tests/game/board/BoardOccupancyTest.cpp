#include "game/board/BoardOccupancy.h"

#include "engine/Random.h"
#include "game/shapes/ShapeFootprint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Path = BoardOccupancy::Path;

// Footprints that reach every edge case of the fit tests: one cell, bars both ways, cells left
// of and below the origin, a box away from the origin, two pieces on one cell, a full 3 x 3,
// boxes of 8 x 8 (the largest a one-word board holds) around and beside the origin, boxes as
// wide as the board and wider, and cells far out.
std::vector<ShapeFootprint> Footprints() {
    std::vector<std::vector<Coord>> cells = {
        {{0, 0}},
        {{0, 0}, {1, 0}},
        {{0, 0}, {0, 1}, {0, 2}, {0, 3}},
        {{0, 0}, {-1, 0}, {0, 1}, {0, 2}},
        {{0, 0}, {0, -1}, {1, 1}, {1, 0}},
        {{2, 3}, {3, 3}, {3, 4}},
        {{0, 0}, {1, 0}, {0, 0}},
        {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
        {{0, 0}, {7, 0}},
        {{0, 0}, {7, 7}},
        {{3, -5}, {-4, 2}},
        {{-7, 0}, {0, -7}, {-3, -3}},
        {{-8, 0}},
        {{0, 8}},
        {{0, 0}, {8, 0}},
        {{0, 0}, {0, 16}},
        {{0, 0}, {64, 0}},
        {{-40, 0}, {-40, 1}},
        {{1000000000, 0}},
    };
    std::vector<ShapeFootprint> footprints;
    for (auto& c : cells)
        footprints.emplace_back(c);
    return footprints;
}

// The definition: every cell of the footprint lands on a free cell of the board.
bool FitsByDefinition(const BoardOccupancy& board, const ShapeFootprint& footprint, Coord origin) {
    for (Coord c : footprint.Cells())
        if (!board.IsFree(Coord{origin.x + c.x, origin.y + c.y}))
            return false;
    return true;
}

bool FitsSomewhereByDefinition(const BoardOccupancy& board, const ShapeFootprint& footprint) {
    for (int x = 0; x < board.Rows(); ++x)
        for (int y = 0; y < board.Rows(); ++y)
            if (FitsByDefinition(board, footprint, {x, y}))
                return true;
    return false;
}

void Fill(BoardOccupancy& board, float density) {
    for (int x = 0; x < board.Rows(); ++x)
        for (int y = 0; y < board.Rows(); ++y)
            board.Set({x, y}, Random::Value() < density);
}

} // namespace

// The word path (the whole board one word up to 8 rows, rows as words, rows packed in lanes)
// against the cell path and the definition, on every board size that is a single word, boards of
// every lane width, each side of one word, and above it where only cells are left. The same
// footprints and the same board meet every size in turn, small again after large.
TEST(BoardOccupancy, WordAndCellPathsAgreeWithTheDefinitionOnEveryBoardSize) {
    Random::Seed(5);
    const std::vector<ShapeFootprint> footprints = Footprints();
    BoardOccupancy board;
    for (int rows : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 31, 33, 63, 64, 65, 8, 3}) {
        board.Reset(rows);
        for (float density : {0.0f, 0.3f, 0.6f, 0.85f, 1.0f}) {
            Fill(board, density);
            for (size_t f = 0; f < footprints.size(); ++f) {
                const ShapeFootprint& footprint = footprints[f];
                const std::string where = std::to_string(rows) + " rows, density " +
                                          std::to_string(density) + ", footprint " +
                                          std::to_string(f);
                const bool somewhere = FitsSomewhereByDefinition(board, footprint);
                EXPECT_EQ(board.CanPlaceAnyWhere(footprint, Path::Words), somewhere) << where;
                EXPECT_EQ(board.CanPlaceAnyWhere(footprint, Path::Cells), somewhere) << where;
                for (int x = -3; x <= rows + 2; ++x)
                    for (int y = -3; y <= rows + 2; ++y) {
                        const bool fits = FitsByDefinition(board, footprint, {x, y});
                        ASSERT_EQ(board.CanPlace(footprint, {x, y}, Path::Words), fits)
                            << where << " at " << Coord{x, y};
                        ASSERT_EQ(board.CanPlace(footprint, {x, y}, Path::Cells), fits)
                            << where << " at " << Coord{x, y};
                    }
            }
        }
    }
}

TEST(BoardOccupancy, AnEmptyShapeFitsEveryBoardThatHasCells) {
    const ShapeFootprint empty;
    BoardOccupancy board;
    EXPECT_TRUE(board.CanPlace(empty, {3, -9}, Path::Words));
    EXPECT_FALSE(board.CanPlaceAnyWhere(empty, Path::Words));
    board.Reset(8);
    Fill(board, 1.0f);
    EXPECT_TRUE(board.CanPlaceAnyWhere(empty, Path::Words));
    EXPECT_TRUE(board.CanPlaceAnyWhere(empty, Path::Cells));
}

// Cells report every content change, repeats included (a cell handing its content over to
// other content reports occupied twice); the counts and versions must take that in their stride.
TEST(BoardOccupancy, LineCountsFollowEveryReportAndTheVersionEveryReportAndReset) {
    BoardOccupancy board;
    board.Reset(9);
    uint64_t version = board.ContentVersion();
    auto expectChanged = [&](const char* what) {
        EXPECT_NE(board.ContentVersion(), version) << what;
        version = board.ContentVersion();
    };
    board.Set({2, 3}, true);
    expectChanged("occupied");
    board.Set({2, 3}, true);
    expectChanged("occupied again");
    board.Set({2, 5}, true);
    board.Set({4, 3}, true);
    EXPECT_EQ(board.OccupiedInColumn(2), 2);
    EXPECT_EQ(board.OccupiedInRow(3), 2);
    board.Set({2, 3}, false);
    board.Set({2, 3}, false);
    EXPECT_EQ(board.OccupiedInColumn(2), 1);
    EXPECT_EQ(board.OccupiedInRow(3), 1);
    EXPECT_FALSE(board.IsOccupied({2, 3}));
    board.Set({9, 3}, true);
    board.Set({-1, 3}, true);
    EXPECT_EQ(board.OccupiedInRow(3), 1);
    version = board.ContentVersion();
    board.Reset(9);
    expectChanged("reset");
    EXPECT_EQ(board.OccupiedInColumn(2), 0);
    EXPECT_FALSE(board.IsOccupied({2, 5}));
}
