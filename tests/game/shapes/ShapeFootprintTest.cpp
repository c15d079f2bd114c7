/*
 * Checks the summary of a shape's cells: bounding box, row bit masks, and the count of distinct
 * cells per column and row. The first test builds footprints straight from coordinate lists. The
 * fixture tests go through a live Shape, whose footprint must match its pieces after moves,
 * removals and placement on a board. They also read LayoutVersion before and after a change, since
 * it must differ whenever the layout may have changed and stay put for pieces the shape no longer
 * owns.
 */
#include "game/shapes/ShapeFootprint.h"

#include "engine/Exceptions.h"
#include "engine/World.h"
#include "game/board/BoardTemplates.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapeTemplates.h"

#include <gtest/gtest.h>

#include <vector>

using Line = ShapeFootprint::Line;

TEST(ShapeFootprint, DescribesTheCellsByBoxRowMasksAndLinesInOrderOfFirstAppearance) {
    struct Case {
        const char* what;
        std::vector<Coord> cells;
        Coord min, max;
        std::vector<uint64_t> rowMasks;
        // A Line pairs a column's x or a row's y with the number of distinct cells on it, in the
        // order the cell list first reaches it.
        std::vector<Line> columns, rows;
    };
    // Bit 0 of a row mask is the box's left column and mask 0 its lowest row. In the second case
    // min is (-1, -1), so cell (0, -1) sets bit 1 of the first mask, 0b010, and cell (1, 1) sets
    // bit 2 of the third, 0b100.
    const Case cases[] = {
        {"an L listed up its stem",
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}},
         {0, 0},
         {1, 2},
         {0b11, 0b01, 0b01},
         {{0, 3}, {1, 1}},
         {{0, 2}, {1, 1}, {2, 1}}},
        {"cells below and left of the origin",
         {{0, 0}, {0, -1}, {1, 1}, {-1, 0}},
         {-1, -1},
         {1, 1},
         {0b010, 0b011, 0b100},
         {{0, 2}, {1, 1}, {-1, 1}},
         {{0, 2}, {-1, 1}, {1, 1}}},
        {"a shape away from its origin",
         {{3, 5}, {2, 5}},
         {2, 5},
         {3, 5},
         {0b11},
         {{3, 1}, {2, 1}},
         {{5, 2}}},
        {"two pieces on one cell count one target",
         {{0, 0}, {1, 0}, {0, 0}},
         {0, 0},
         {1, 0},
         {0b11},
         {{0, 1}, {1, 1}},
         {{0, 2}}},
        {"a box wider than a word has no masks",
         {{0, 0}, {64, 0}},
         {0, 0},
         {64, 0},
         {},
         {{0, 1}, {64, 1}},
         {{0, 2}}},
    };
    for (const Case& c : cases) {
        const ShapeFootprint footprint(c.cells);
        EXPECT_EQ(footprint.Cells(), c.cells) << c.what;
        EXPECT_EQ((Coord{footprint.MinX(), footprint.MinY()}), c.min) << c.what;
        EXPECT_EQ((Coord{footprint.MaxX(), footprint.MaxY()}), c.max) << c.what;
        // An empty mask list in a case means that no masks are expected. Columns 0 to 64 make 65
        // bits, one more than a uint64_t holds.
        EXPECT_EQ(footprint.HasMasks(), !c.rowMasks.empty()) << c.what;
        for (size_t r = 0; r < c.rowMasks.size(); ++r)
            EXPECT_EQ(footprint.RowMask(static_cast<int>(r)), c.rowMasks[r]) << c.what << r;
        EXPECT_EQ(footprint.Columns(), c.columns) << c.what;
        EXPECT_EQ(footprint.Rows(), c.rows) << c.what;
        // Box cells exist only together with the masks. They keep duplicates, so two pieces on one
        // cell still give two entries although the lines count that cell once.
        ASSERT_EQ(footprint.BoxCells().size(), footprint.HasMasks() ? c.cells.size() : 0u);
        // Box cells are offsets from the box's minimum corner in the original order: (3, 5) with
        // minimum (2, 5) becomes (1, 0).
        for (size_t i = 0; i < footprint.BoxCells().size(); ++i)
            EXPECT_EQ(footprint.BoxCells()[i], c.cells[i] - c.min) << c.what;
    }
    const ShapeFootprint empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.Width(), 0);
    // 2000000000 + 2000000000 + 1 is beyond a 32-bit int, so the width has to be computed in a
    // wider type.
    EXPECT_EQ(ShapeFootprint({{-2000000000, 0}, {2000000000, 0}}).Width(), 4000000001);
}

class ShapeFootprintOfAShape : public ::testing::Test {
protected:
    Handle<Shape> Make(std::vector<Coord> cells) {
        auto shape = ShapeTemplates::ShapeTemplate().Instantiate();
        shape->Init({std::move(cells), 1, 1, 0});
        return shape;
    }
    // Reads the coordinates straight from the pieces, giving a reference that does not pass
    // through the footprint.
    static std::vector<Coord> PieceCells(const Shape& shape) {
        std::vector<Coord> cells;
        for (const auto& piece : shape)
            cells.push_back(piece->LocalCoordinate());
        return cells;
    }

    World world;
};

// A footprint that lags behind its pieces would let the board place a shape where it does not
// fit: every way a piece can change its cell or leave is followed.
TEST_F(ShapeFootprintOfAShape, FollowsEveryChangeOfItsPieces) {
    auto shape = Make({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(shape->Footprint().Cells(), PieceCells(*shape));
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes run one after another on the same shape. The move turns (1, 0) into (2, 2), then
    // the two removals take (0, 0) and (2, 2), because index 0 means the first piece left at that
    // moment. Only (0, 1) remains.
    const Case cases[] = {
        {"a piece moves to another cell",
         [&] {
             shape->Pieces()[1]->SetLocalCoordinate({2, 2});
         }},
        {"a piece leaves the shape", [&] { shape->RemovePiece(shape->Pieces()[0], false); }},
        {"a piece leaves and is destroyed", [&] { shape->RemovePiece(shape->Pieces()[0], true); }},
    };
    for (const Case& c : cases) {
        const uint64_t before = shape->LayoutVersion();
        c.change();
        EXPECT_NE(shape->LayoutVersion(), before) << c.what;
        EXPECT_EQ(shape->Footprint().Cells(), PieceCells(*shape)) << c.what;
    }
}

TEST_F(ShapeFootprintOfAShape, FollowsPiecesPlacedOnTheBoardAndLetsGoOfPiecesItLost) {
    auto board = BoardTemplates::BuildBoard(nullptr, BoardConfig{});
    auto shape = Make({{0, 0}, {1, 0}});
    board->AddShape(shape, {3, 3});
    // The board gives a placed piece the coordinate (0, 0) on its cell.
    EXPECT_EQ(shape->Footprint().Cells(), (std::vector<Coord>{{0, 0}, {0, 0}}));

    auto other = Make({{0, 0}, {1, 0}, {2, 0}});
    const Handle<Piece> gone = other->Pieces()[2];
    other->RemovePiece(gone, false);
    // Taken after the removal, which may change the version itself, so the check below sees only
    // the effect of moving the lost piece.
    const uint64_t before = other->LayoutVersion();
    gone->SetLocalCoordinate({9, 9});
    EXPECT_EQ(other->LayoutVersion(), before);
    EXPECT_EQ(other->Footprint().Cells(), (std::vector<Coord>{{0, 0}, {1, 0}}));

    // A piece destroyed while still listed: the shape reads it as it reads its pieces.
    world.DestroyImmediate(other->Pieces()[0]->Object());
    EXPECT_NE(other->LayoutVersion(), before);
    // The destroyed piece is still in the list, so asking for the footprint must fail loudly
    // instead of returning cells remembered from before.
    EXPECT_THROW(other->Footprint(), NullReferenceException);
}
