/*
 * Checks that the board's two fit questions, CanPlaceShape for one origin and
 * CanPlaceShapeAnyWhere for the whole board, agree with the content of its cells. Small boards
 * with known answers come first, followed by comparisons with plain scans on random boards and
 * after a chain of changes. An origin is the board coordinate to which a piece's local coordinate
 * is added, and it need not hold a piece itself. A change of content that does not reach the
 * board's index shows up as a disagreement.
 */
#include "BoardFixture.h"

#include "engine/Random.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using BoardFit = BoardFixture;

TEST_F(BoardFit, AShapeFitsOnlyWhereEveryPieceLandsOnAFreeCell) {
    BuildBoard();
    Lay({4, 4});
    auto l = MakeShape({{0, 0}, {1, 0}, {0, 1}});
    struct Case {
        Coord at;
        bool fits;
    };
    // On this 8 by 8 board the shape at (7, 0) would need column 8, and at (0, 7) row 8. From (3,
    // 4) its second piece meets the tile at (4, 4), from (4, 3) its third does. At (4, 5) it
    // covers (4, 5), (5, 5) and (4, 6), touching the tile's side without overlapping it.
    const Case cases[] = {{{0, 0}, true},  {{7, 0}, false}, {{0, 7}, false}, {{-1, 0}, false},
                          {{3, 4}, false}, {{4, 3}, false}, {{4, 5}, true},  {{6, 6}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(board->CanPlaceShape(l, c.at), c.fits) << c.at;
    // A shape without pieces has nothing that could collide, so it fits even at an origin far off
    // the board.
    auto empty = ShapeTemplates::ShapeTemplate().Instantiate();
    EXPECT_TRUE(board->CanPlaceShape(empty, {-5, 40}));
    EXPECT_TRUE(board->CanPlaceShapeAnyWhere(empty));
}

TEST_F(BoardFit, NothingFitsBeforeTheGridIsBuilt) {
    // The build bracket holds back the board's initialisation until EndBuild. In between, the
    // board must answer no instead of relying on a grid it does not have yet.
    world.BeginBuild();
    BuildBoard();
    auto single = ShapeTemplates::ShapeTemplate().Instantiate();
    single->Init({{{0, 0}}, 0, 1, 0});
    ASSERT_FALSE(board->Initialized());
    EXPECT_FALSE(board->CanPlaceShape(single, {0, 0}));
    EXPECT_FALSE(board->CanPlaceShapeAnyWhere(single));
    world.EndBuild();
    ASSERT_TRUE(board->Initialized());
    EXPECT_TRUE(board->CanPlaceShape(single, {0, 0}));
}

TEST_F(BoardFit, AnyWhereTriesOriginsOnBoardCellsOnly) {
    BuildBoard();
    // Fits from origin (1, 0), which puts the pieces on columns 0 and 1.
    EXPECT_TRUE(board->CanPlaceShapeAnyWhere(MakeShape({{-1, 0}, {0, 0}})));
    // Origin (-1, 0) would put the pieces on columns 6 and 7, but an origin off the board is not
    // tried. The offset of -7 below works from row 7, while an offset of 8 is too long for 8 rows.
    EXPECT_FALSE(board->CanPlaceShapeAnyWhere(MakeShape({{7, 0}, {8, 0}})));
    EXPECT_TRUE(board->CanPlaceShapeAnyWhere(MakeShape({{0, 0}, {0, -7}})));
    EXPECT_FALSE(board->CanPlaceShapeAnyWhere(MakeShape({{0, 0}, {0, 8}})));
}

TEST_F(BoardFit, NothingButASingleFitsACheckerboardAndNothingFitsAFullBoard) {
    BuildBoard();
    // Tiles lie where x + y is even, so of two cells side by side one is taken. A diagonal step
    // changes x + y by 2 and stays on free cells: (1, 0), (2, 1) and (3, 2) hold the three-piece
    // diagonal tried below.
    LayWhere([](int x, int y) { return (x + y) % 2 == 0; });
    EXPECT_TRUE(board->CanPlaceShapeAnyWhere(MakeShape({{0, 0}})));
    for (auto cells : std::vector<std::vector<Coord>>{{{0, 0}, {1, 0}},
                                                      {{0, 0}, {0, 1}},
                                                      {{0, 0}, {1, 0}, {0, 1}},
                                                      {{0, 0}, {1, 1}, {2, 2}, {1, 0}}})
        EXPECT_FALSE(board->CanPlaceShapeAnyWhere(MakeShape(cells)));
    EXPECT_TRUE(board->CanPlaceShapeAnyWhere(MakeShape({{0, 0}, {1, 1}, {2, 2}})));
    // Fills the other half of the checkerboard, which leaves no free cell even for a single piece.
    LayWhere([](int x, int y) { return (x + y) % 2 == 1; });
    EXPECT_FALSE(board->CanPlaceShapeAnyWhere(MakeShape({{0, 0}})));
}

// The occupancy index against a plain scan of the cells, on boards wider than one index word.
TEST_F(BoardFit, AnyWhereAgreesWithAScanOfTheCellsOnRandomBoards) {
    const std::vector<std::vector<Coord>> shapes = {
        {{0, 0}},
        {{0, 0}, {1, 0}},
        {{0, 0}, {0, -1}, {0, -2}},
        {{0, 0}, {-1, 0}, {0, 1}, {0, 2}},
        {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}};
    for (int rows : {1, 5, 8, 64, 70}) {
        BuildSquareBoard(rows);
        for (int round = 0; round < 6; ++round) {
            // Rises from 0.5 to about 1 over the six rounds, so both roomy and nearly full boards
            // are tried.
            const float density = 0.5f + 0.1f * static_cast<float>(round);
            for (int x = 0; x < rows; ++x)
                for (int y = 0; y < rows; ++y) {
                    // A cell is touched only where the draw differs from its content. Rounds thus
                    // build on each other, and the index has to follow removals as well as
                    // additions.
                    auto cell = board->Item({x, y});
                    const bool fill = Random::Value() < density;
                    if (fill && !cell->GetTile())
                        Lay({x, y});
                    else if (!fill && cell->GetTile())
                        world.DestroyImmediate(cell->GetTile()->Object());
                }
            for (const auto& cells : shapes) {
                auto shape = MakeShape(cells);
                // The search stops at the first origin that fits. Item gives an empty handle for a
                // coordinate off the board, which counts as blocked.
                bool expected = false;
                for (int x = 0; x < rows && !expected; ++x)
                    for (int y = 0; y < rows && !expected; ++y) {
                        bool fits = true;
                        for (Coord c : cells) {
                            auto cell = board->Item(Coord{x, y} + c);
                            fits = fits && cell && !cell->GetTile();
                        }
                        expected = fits;
                    }
                EXPECT_EQ(board->CanPlaceShapeAnyWhere(shape), expected)
                    << rows << " rows, round " << round << ", " << cells.size() << " cells";
                world.DestroyImmediate(shape->Object());
            }
        }
    }
}

TEST_F(BoardFit, AddShapePlacesAtOnceAndRefusesAnOverlap) {
    BuildBoard();
    Lay({5, 5});
    auto overlapping = MakeShape({{0, 0}, {1, 0}});
    const Vec3 where = overlapping->Object().Position();
    // (4, 5) is free but (5, 5) is taken. The refusal has to be complete: the shape keeps its
    // place and stays without a parent, and the free cell is not filled either.
    board->AddShape(overlapping, {4, 5});
    EXPECT_TRUE(Log::Contains("Overlap Shape"));
    EXPECT_EQ(overlapping->Object().Position(), where);
    EXPECT_EQ(overlapping->Object().Parent(), nullptr);
    EXPECT_FALSE(board->Item({4, 5})->GetTile());

    auto shape = MakeShape({{0, 0}, {0, 1}});
    // Each cell refers to the piece that covers it, (1, 2) and (1, 3) here, but the pieces remain
    // children of the shape, and it is the shape that moves under the board.
    board->AddShape(shape, {1, 2});
    EXPECT_EQ(shape->Object().Parent(), &board->Object());
    EXPECT_EQ(shape->Coordinate(), (Coord{1, 2}));
    EXPECT_EQ(shape->Object().Position(), CellPosition({1, 2}));
    EXPECT_EQ(board->Item({1, 2})->GetTile(), shape->Pieces()[0]);
    EXPECT_EQ(board->Item({1, 3})->GetTile(), shape->Pieces()[1]);
    EXPECT_EQ(shape->Pieces()[1]->Object().Parent(), &shape->Object());
}

// The fit tests read an index of the cells' content, not the cells: after every way the board's
// content can change, their answers must be those of the cells themselves.
TEST_F(BoardFit, FitTestsFollowEveryChangeOfTheCells) {
    for (int rows : {8, 65}) {
        BuildSquareBoard(rows);
        // The probes are never laid on the board, so they can be asked about again after each
        // change. Some reach left of or below their origin.
        const std::vector<Handle<Shape>> probes = {
            MakeShape({{0, 0}}), MakeShape({{0, 0}, {1, 0}}), MakeShape({{0, 0}, {0, 1}, {1, 1}}),
            MakeShape({{0, 0}, {-1, 0}, {0, -1}}), MakeShape({{0, 0}, {1, 0}, {2, 0}, {3, 0}})};
        auto expectAgreement = [&](const std::string& after) {
            // Works out the answer from the cells alone, reading each piece's current local
            // coordinate, so it stays right when a probe is altered later.
            auto fitsByCells = [&](const Handle<Shape>& shape, Coord origin) {
                for (const auto& piece : *shape) {
                    auto cell = board->Item(origin + piece->LocalCoordinate());
                    if (!cell || cell->GetTile())
                        return false;
                }
                return true;
            };
            for (const Handle<Shape>& shape : probes) {
                bool anywhere = false;
                // Origins run one step past each edge, so CanPlaceShape is asked off the board as
                // well. The tally for anywhere leaves those out, as CanPlaceShapeAnyWhere does not
                // try them.
                for (int x = -1; x <= rows; ++x)
                    for (int y = -1; y <= rows; ++y) {
                        const bool fits = fitsByCells(shape, {x, y});
                        anywhere = anywhere || (fits && x >= 0 && y >= 0 && x < rows && y < rows);
                        ASSERT_EQ(board->CanPlaceShape(shape, {x, y}), fits)
                            << rows << " rows, after " << after << ", at " << Coord{x, y};
                    }
                EXPECT_EQ(board->CanPlaceShapeAnyWhere(shape), anywhere)
                    << rows << " rows, after " << after;
            }
        };
        // Rows 0 and 1 full but the last two cells of row 1, and a piece at the top right.
        LayWhere([rows](int x, int y) { return y == 0 || (y == 1 && x < rows - 2); });
        Lay({rows - 1, rows - 1});
        expectAgreement("laying pieces");

        board->RemovePiece(board->Item({3, 0})->GetTile().As<Piece>());
        expectAgreement("a piece removed");
        world.DestroyImmediate(board->Item({4, 0})->GetTile()->Object());
        expectAgreement("a piece destroyed at once");
        // Destroy is carried out within the frame, so the step has to come before the comparison.
        world.Destroy(board->Item({5, 0})->GetTile()->Object());
        Step();
        expectAgreement("a piece destroyed at the end of a frame");
        // The cell passes from one piece straight to another and must still count as taken;
        // emptying it below must free it.
        board->Item({6, 0})->SetTile(ShapeTemplates::PieceTemplate().Instantiate());
        expectAgreement("a cell's content handed to another piece");
        board->Item({6, 0})->SetTile(nullptr);
        expectAgreement("a cell emptied");

        auto placed = MakeShape({{0, 0}, {1, 0}, {1, 1}});
        board->AddShape(placed, {2, 3});
        expectAgreement("a shape placed at once");
        // The pieces go with their shape, and the three cells they covered have to become free
        // without being emptied one by one.
        world.DestroyImmediate(placed->Object());
        expectAgreement("the placed shape destroyed with its pieces");

        // The drop completes row 1 and clears it cell by cell.
        auto domino = MakeShape({{0, 0}, {1, 0}});
        DragAnchorTo(domino, CellPosition({rows - 2, 1}));
        // Row 0 has lost its tiles at columns 3 to 6 in the steps above, so row 1 is the one line
        // that the domino completes.
        ASSERT_EQ(board->MatchLines().size(), 1u) << rows;
        board->StartRoutine(board->HandlePlaceDragShape());
        // The limit, 36 frames for 8 rows and 150 for 65, keeps a drop that does not finish from
        // looping forever; the assertion after the loop then reports it.
        for (int frame = 0; board->IsPlacing() && frame < 2 * rows + 20; ++frame) {
            Step();
            // A comparison asks about five probes at (rows + 2) squared origins: 500 questions for
            // 8 rows but 22445 for 65, so the large board is compared at every 16th frame.
            if (rows == 8 || frame % 16 == 0)
                expectAgreement("frame " + std::to_string(frame) + " of a drop that clears a row");
        }
        ASSERT_FALSE(board->IsPlacing());

        // Turns the flat two-piece probe upright. No cell changes, so this catches a fit test that
        // still uses the shape's former coordinates.
        probes[1]->Pieces()[1]->SetLocalCoordinate({0, 1});
        expectAgreement("a piece of a shape moved to another cell");
        // Leaves the pieces at (0, 1) and (1, 1), a shape with nothing at its own origin.
        probes[2]->RemovePiece(probes[2]->Pieces()[0], true);
        expectAgreement("a piece taken from a shape");

        board->ResetBoard();
        expectAgreement("a reset");
    }
}
