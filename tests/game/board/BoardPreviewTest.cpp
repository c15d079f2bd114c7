/*
 * Checks the preview that a board shows while a shape is dragged over it: the matched cell, the
 * lines that a drop would complete, the decorators on the target cells and the recoloured pieces
 * in those lines. Most tests build a board, lay pieces, move a shape's anchor with DragAnchorTo
 * and read the board's state after that drag frame. The preview is kept between frames, so several
 * tests change the contents or the shape and check that nothing outdated stays behind. The last
 * test compares whole drag frames on one board with the four separate steps on a twin board over a
 * long random walk.
 */
#include "BoardFixture.h"

#include "engine/render/WorldDrawList.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using BoardPreview = BoardFixture;

TEST_F(BoardPreview, SnapsWithinPointFourSevenFiveOfACellInclusive) {
    BuildBoard();
    auto shape = MakeShape({{0, 0}, {1, 0}});
    // The limit is 0.95 * 0.5 = 0.475 of the tile size; the spacing between tiles has no part in
    // it.
    const float radius = board->TileSize() * 0.95f * 0.5f;
    const Vec3 cell = CellPosition({3, 3});
    // A lift off the board plane keeps the nearest cell and makes the distance exact.
    struct Case {
        float lift;
        bool snaps;
    };
    // A distance of exactly the radius still snaps, and the next larger float does not.
    const Case cases[] = {{0, true}, {radius, true}, {std::nextafter(radius, 1.0f), false}};
    for (const Case& c : cases) {
        DragAnchorTo(shape, cell + Vec3{0, 0, c.lift});
        EXPECT_EQ(board->MatchCoordinateForDragShape().has_value(), c.snaps) << c.lift;
        EXPECT_EQ(board->CanPlaceDraggingShape(), c.snaps) << c.lift;
    }
    // This offset lies in the board plane and is about 0.447 long.
    DragAnchorTo(shape, cell + Vec3{0.4f, 0.2f, 0});
    EXPECT_EQ(board->MatchCoordinateForDragShape(), (Coord{3, 3}));
}

// The cell nearest to the anchor piece decides alone. If the shape does not fit there, no
// neighbouring cell is tried.
TEST_F(BoardPreview, TriesOnlyTheAnchorsNearestCell) {
    BuildBoard();
    auto bar = MakeShape({{0, 0}, {1, 0}, {2, 0}});
    // The second piece lies to the left of the anchor. With the anchor one column beyond x = 7
    // that piece is still over the board, but the match fails because the anchor is not.
    auto hook = MakeShape({{0, 0}, {-1, 0}});
    struct Case {
        const char* what;
        Handle<Shape> shape;
        Vec3 anchor;
    };
    const Case cases[] = {
        // Origin (5, 3) would fit, but only the nearest cell is tried.
        {"does not fit on the nearest cell", bar, CellPosition({6, 3})},
        {"anchor off the board", hook, CellPosition({7, 5}) + Vec3{board->TileSize() + 0.1f, 0, 0}},
        {"anchor far below", bar, CellPosition({2, 0}) - Vec3{0, 1.2f, 0}},
    };
    for (const Case& c : cases) {
        DragAnchorTo(c.shape, c.anchor);
        EXPECT_FALSE(board->MatchCoordinateForDragShape()) << c.what;
        EXPECT_FALSE(board->CanPlaceDraggingShape()) << c.what;
    }
    // Starts at a value that neither failure gives, so both results below must have been written
    // by the call.
    float distance = 5;
    DragAnchorTo(bar, CellPosition({6, 3}));
    EXPECT_FALSE(board->GetNearestMatchCoordinateForShape(bar, distance));
    // The bar would need columns 6, 7 and 8. A nearest cell that cannot take the shape is reported
    // as -1, while an anchor away from the board gives 0.
    EXPECT_EQ(distance, -1);
    DragAnchorTo(bar, CellPosition({0, 0}) - Vec3{2, 0, 0});
    EXPECT_FALSE(board->GetNearestMatchCoordinateForShape(bar, distance));
    EXPECT_EQ(distance, 0);
}

TEST_F(BoardPreview, ListsCompletingColumnsBeforeRows) {
    BuildBoard();
    // Column 5 and row 2 are full except their crossing (5, 2).
    LayWhere([](int x, int y) { return (x == 5 || y == 2) && !(x == 5 && y == 2); });
    auto single = MakeShape({{0, 0}});
    DragAnchorTo(single, CellPosition({5, 2}));
    const auto lines = board->MatchLines();
    ASSERT_EQ(lines.size(), 2u);
    std::vector<Coord> column, row;
    // A column is listed from y = 7 down to 0 and a row from x = 0 up to 7. The comparison
    // includes this order, so a change of direction fails here.
    for (int y = 7; y >= 0; --y)
        column.push_back({5, y});
    for (int x = 0; x < 8; ++x)
        row.push_back({x, 2});
    EXPECT_EQ(lines[0], column);
    EXPECT_EQ(lines[1], row);
}

TEST_F(BoardPreview, ListsOnlyLinesTheShapeCompletes) {
    BuildBoard();
    // Rows 0 and 1 both lack x = 0 and x = 1. The flat domino fills one row's gap, whereas the
    // upright one leaves x = 1 open in both.
    LayWhere([](int x, int y) { return y <= 1 && x >= 2; });
    auto domino = MakeShape({{0, 0}, {1, 0}});
    DragAnchorTo(domino, CellPosition({0, 0}));
    ASSERT_EQ(board->MatchLines().size(), 1u);
    EXPECT_EQ(board->MatchLines()[0].front(), (Coord{0, 0}));
    auto upright = MakeShape({{0, 0}, {0, 1}});
    DragAnchorTo(upright, CellPosition({0, 0}));
    EXPECT_TRUE(board->MatchLines().empty());
    DragAnchorTo(domino, CellPosition({0, 1}));
    ASSERT_EQ(board->MatchLines().size(), 1u);
    EXPECT_EQ(board->MatchLines()[0].back(), (Coord{7, 1}));
}

// A piece on two completed lines must be recorded once. A second record would hold the preview
// colour as the one to restore.
TEST_F(BoardPreview, RecoloursACrossingPieceOnceAndRestoresItOnce) {
    BuildBoard();
    // Column 0 full but (0, 0); row 7 full but (1, 7); piece (0, 7) sits on both lines.
    LayWhere([](int x, int y) { return (x == 0 && y > 0) || (y == 7 && x != 1); }, 2);
    // This piece already has the dragged colour, so it needs no record and must keep colour 5
    // after the restore.
    auto sameColour = board->Item({4, 7})->GetTile().As<Piece>();
    sameColour->SetColor(5);
    // At (0, 0) the first piece closes column 0 and the third closes row 7; the middle one
    // completes nothing.
    auto corner = MakeShape({{0, 0}, {1, 0}, {1, 7}}, 5);
    DragAnchorTo(corner, CellPosition({0, 0}));
    ASSERT_EQ(board->MatchLines().size(), 2u);
    const auto crossing = board->Item({0, 7})->GetTile().As<Piece>();
    int recordsOfCrossing = 0;
    for (const auto& [piece, color] : board->ModifiedColorPieces()) {
        EXPECT_EQ(color, 2);
        EXPECT_NE(piece, sameColour);
        recordsOfCrossing += piece == crossing;
    }
    EXPECT_EQ(recordsOfCrossing, 1);
    // Column 0 has seven laid pieces, the crossing among them. Row 7 adds six more, less the one
    // that already has colour 5, which makes 7 + 5 = 12 records.
    EXPECT_EQ(board->ModifiedColorPieces().size(), 7u + 5u);
    EXPECT_EQ(crossing->Color(), 5);

    // From (3, 3) the third piece would land on (4, 10), off the board. Without a match, every
    // recoloured piece gets its colour back.
    DragAnchorTo(corner, CellPosition({3, 3}));
    EXPECT_TRUE(board->ModifiedColorPieces().empty());
    EXPECT_EQ(crossing->Color(), 2);
    EXPECT_EQ(sameColour->Color(), 5);
    EXPECT_EQ(board->Item({0, 3})->GetTile().As<Piece>()->Color(), 2);
}

// Each frame must read as if the preview were rebuilt from scratch, whichever lines it keeps.
TEST_F(BoardPreview, RecolouringFollowsTheLinesFromFrameToFrame) {
    BuildBoard();
    // Rows 0 and 1 full but (0, 0) and (0, 1); column 0 full but those two cells.
    LayWhere([](int x, int y) { return x > 0 ? y <= 1 : y >= 2; });
    // The colours 0 to 2 include those of both dragged shapes, so each line has pieces that need
    // recolouring and pieces that do not.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (auto piece = board->Item({x, y})->GetTile().As<Piece>())
                piece->SetColor((x + y) % 3);
    auto originalColour = [](Coord c) { return (c.x + c.y) % 3; };
    auto single = MakeShape({{0, 0}}, 1);
    auto upright = MakeShape({{0, 0}, {0, 1}}, 2);
    // Works out the expected colours from the line cells alone, without looking at earlier frames.
    // Empty cells are skipped, since the cells under the dragged shape hold no piece yet.
    auto expectFromScratch = [&](const Handle<Shape>& shape, std::vector<Coord> lineCells) {
        const int colour = shape->Color();
        size_t recorded = 0;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                auto piece = board->Item({x, y})->GetTile().As<Piece>();
                if (!piece)
                    continue;
                const bool inLine =
                    std::find(lineCells.begin(), lineCells.end(), Coord{x, y}) != lineCells.end();
                EXPECT_EQ(piece->Color(), inLine ? colour : originalColour({x, y})) << Coord{x, y};
                // For row 0 and colour 1, the pieces at x = 1, 4 and 7 have that colour already,
                // so only four of the seven are recorded.
                recorded += inLine && originalColour({x, y}) != colour;
            }
        EXPECT_EQ(board->ModifiedColorPieces().size(), recorded);
        // A recorded colour equal to the dragged one would mean that a piece was saved after its
        // recolouring, or needlessly.
        for (const auto& [piece, colourBefore] : board->ModifiedColorPieces())
            EXPECT_NE(colourBefore, colour);
    };
    auto row = [](int y) {
        std::vector<Coord> cells;
        for (int x = 0; x < 8; ++x)
            cells.push_back({x, y});
        return cells;
    };
    // The corner cells (0, 0) and (0, 1) appear twice here. That does no harm, as the list is only
    // searched.
    std::vector<Coord> rowsAndColumn = row(0);
    for (Coord c : row(1))
        rowsAndColumn.push_back(c);
    for (int y = 0; y < 8; ++y)
        rowsAndColumn.push_back({0, y});

    // The walk goes from one line to a different one, then to three lines in another colour, back
    // to one of them, and finally repeats the same frame.
    DragAnchorTo(single, CellPosition({0, 0}));
    expectFromScratch(single, row(0));
    DragAnchorTo(single, CellPosition({0, 1}));
    expectFromScratch(single, row(1));
    // The upright shape fills both corner cells and so completes rows 0 and 1 and column 0
    // together.
    DragAnchorTo(upright, CellPosition({0, 0}));
    expectFromScratch(upright, rowsAndColumn);
    // Row 0 stays a match line but its preview colour goes from 2 to 1. The records must still
    // hold the original colours, not the 2 of the last frame.
    DragAnchorTo(single, CellPosition({0, 0}));
    expectFromScratch(single, row(0));
    DragAnchorTo(single, CellPosition({0, 0}));
    expectFromScratch(single, row(0));
    // Destroys a piece that is recoloured at this moment. Row 0 is no longer complete, so the next
    // frame has to drop all records, that of the destroyed piece included, and restore the others.
    world.DestroyImmediate(board->Item({5, 0})->GetTile()->Object());
    DragAnchorTo(single, CellPosition({0, 0}));
    EXPECT_TRUE(board->MatchLines().empty());
    EXPECT_TRUE(board->ModifiedColorPieces().empty());
    EXPECT_EQ(board->Item({3, 0})->GetTile().As<Piece>()->Color(), originalColour({3, 0}));
}

// The decorators are a pool that grows to the largest shape seen and does not shrink. Those beyond
// the current shape's piece count are hidden.
TEST_F(BoardPreview, DecoratorsGrowWithTheLargestShapeAndShowOnePerPiece) {
    BuildBoard();
    auto five = MakeShape({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 3);
    auto three = MakeShape({{0, 0}, {0, 1}, {0, 2}}, 4);
    DragAnchorTo(three, CellPosition({1, 1}));
    EXPECT_EQ(board->decoratePieces.size(), 3u);
    DragAnchorTo(five, CellPosition({1, 1}));
    ASSERT_EQ(board->decoratePieces.size(), 5u);
    DragAnchorTo(three, CellPosition({2, 4}));
    // Back to three pieces: the pool keeps its five decorators and the last two stop showing.
    ASSERT_EQ(board->decoratePieces.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const auto& decorator = board->decoratePieces[i];
        EXPECT_EQ(decorator->Shown(), i < 3) << i;
        EXPECT_TRUE(decorator->IsDecorator());
        if (i < 3) {
            // The shape is upright, so decorator i belongs on (2, 4 + i): (2, 4), (2, 5) and (2,
            // 6).
            const Coord cell{2, 4 + static_cast<int>(i)};
            EXPECT_EQ(decorator->LocalCoordinate(), cell);
            EXPECT_EQ(decorator->Object().Position(), CellPosition(cell));
            EXPECT_EQ(decorator->Color(), 4);
            EXPECT_FLOAT_EQ(decorator->ColorValue().a, 0.6f);
            EXPECT_FLOAT_EQ(decorator->Size(), board->TileSize());
        }
    }
}

TEST_F(BoardPreview, LeavingTheMatchHidesDecoratorsAndRestoresColoursInOneFrame) {
    BuildBoard();
    LayWhere([](int x, int y) { return y == 0 && x > 0; }, 1);
    auto single = MakeShape({{0, 0}}, 6);
    DragAnchorTo(single, CellPosition({0, 0}));
    ASSERT_EQ(board->MatchLines().size(), 1u);
    EXPECT_EQ(board->Item({4, 0})->GetTile().As<Piece>()->Color(), 6);
    // What the screen draws: a hidden decorator is in no frame's picture.
    auto drawn = [this](const Piece& decorator) {
        std::vector<WorldDrawList::Item> items;
        WorldDrawList::Build(world, items);
        // Matches on the sprite renderer itself, so another sprite at the same place cannot pass
        // for the decorator.
        return std::any_of(items.begin(), items.end(), [&](const WorldDrawList::Item& item) {
            return item.sprite == decorator.spRenderer.Get();
        });
    };
    // The reference is held across the drags below, which works because the board hides and shows
    // the same decorator instead of making a new one.
    const Piece& decorator = *board->decoratePieces.front();
    EXPECT_TRUE(drawn(decorator));
    // One drag frame off the board must undo the whole preview: the lines, the decorator and the
    // recolouring from 1 to 6.
    DragAnchorTo(single, CellPosition({0, 0}) - Vec3{3, 0, 0});
    EXPECT_TRUE(board->MatchLines().empty());
    EXPECT_FALSE(decorator.Shown());
    EXPECT_FALSE(drawn(decorator));
    EXPECT_EQ(board->Item({4, 0})->GetTile().As<Piece>()->Color(), 1);
    DragAnchorTo(single, CellPosition({0, 0}));
    EXPECT_TRUE(decorator.Shown());
    EXPECT_TRUE(drawn(decorator));
    EXPECT_EQ(decorator.Object().Position(), CellPosition({0, 0}));
}

TEST_F(BoardPreview, AStaleMatchNoLongerCountsAsADropPosition) {
    BuildBoard();
    auto domino = MakeShape({{0, 0}, {1, 0}});
    DragAnchorTo(domino, CellPosition({4, 4}));
    ASSERT_TRUE(board->CanPlaceDraggingShape());
    // No drag frame follows, so the stored match stays at (4, 4). CanPlaceDraggingShape looks at
    // the cells again and finds the domino's second one taken.
    Lay({5, 4});
    EXPECT_TRUE(board->MatchCoordinateForDragShape());
    EXPECT_FALSE(board->CanPlaceDraggingShape());
}

// A drag frame may keep the last frame's preview when its anchor stays on the same cell; what it
// shows must still be what the four steps give when run afresh. Two boards, shapes and contents
// in the same place take the same random walk of moves and changes: one drags, the other runs
// the four steps every frame.
TEST_F(BoardPreview, ALineTheNewContentLetsCompleteIsFoundAfterFramesWithoutAMatch) {
    BuildBoard();
    LayWhere([](int x, int y) { return y == 0 && x >= 2; });
    auto single = MakeShape({{0, 0}});
    DragAnchorTo(single, CellPosition({0, 0}));
    // The single matches here, but row 0 still lacks (1, 0), so this frame ends with an empty line
    // list that must not be reused later.
    EXPECT_TRUE(board->MatchLines().empty());
    // With (1, 0) laid the single completes row 0 at (0, 0). The frames in between stop on
    // free cells lifted beyond the snap radius: the probes are taken there, no lines looked for.
    Lay({1, 0});
    // A lift of a whole tile is more than the snap radius of 0.475 tiles, so these frames find no
    // match while the nearest cell stays the same.
    const Vec3 lift{0, 0, board->TileSize()};
    for (Coord c : {Coord{0, 0}, Coord{0, 1}, Coord{0, 0}}) {
        DragAnchorTo(single, CellPosition(c) + lift);
        EXPECT_FALSE(board->MatchCoordinateForDragShape()) << c;
    }
    // Same cell and same shape as in the first drag; only the contents differ, and the line has to
    // come from them.
    DragAnchorTo(single, CellPosition({0, 0}));
    EXPECT_EQ(board->MatchCoordinateForDragShape(), (Coord{0, 0}));
    ASSERT_EQ(board->MatchLines().size(), 1u);
    EXPECT_EQ(board->MatchLines()[0].back(), (Coord{7, 0}));
}

// The stepped board is the reference for the dragged one. The completed lines are also worked out
// here from the cells, which catches a mistake that both boards would share.
TEST_F(BoardPreview, ADragFrameShowsWhatTheFourStepsShowWhateverChangedBetweenFrames) {
    for (int rows : {8, 10}) {
        BoardConfig config;
        config.rows = rows;
        config.width = static_cast<float>(rows);
        const Handle<Board> dragged = BuildBoard(config);
        const Handle<Board> stepped = BuildBoard(config);
        const Handle<Board> boards[] = {dragged, stepped};
        // Both boards get a piece of their own with the same colour, so a recolouring or removal
        // on one cannot show on the other.
        auto lay = [&](Coord c, int colour) {
            for (const Handle<Board>& b : boards) {
                auto piece = ShapeTemplates::PieceTemplate().Instantiate();
                piece->SetColor(colour);
                b->AddPiece(piece, c);
            }
        };
        // The three lowest rows are full except at x = 2, so a shape placed in that column
        // completes lines often. An upright three at (2, 0) closes all three rows. The cells above
        // are filled at random, about three in ten.
        for (int x = 0; x < rows; ++x)
            for (int y = 0; y < rows; ++y)
                if (y < 3 ? x != 2 : Random::Value() < 0.3f)
                    lay({x, y}, Random::Range(0, 6));
        const std::vector<std::vector<Coord>> cells = {
            {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, {{0, 0}}, {{0, 0}, {0, 1}, {0, 2}}};
        // Indexed by board first and then by shape, so the same shape index on both boards gives
        // twins.
        std::vector<Handle<Shape>> shapes[2];
        for (int b = 0; b < 2; ++b)
            for (size_t s = 0; s < cells.size(); ++s)
                shapes[b].push_back(MakeShape(cells[s], static_cast<int>(s) + 1));
        size_t current = 0;
        Vec3 anchor = CellPosition({2, 4});
        const float pitch = board->TileSize() + board->Spacing();

        for (int frame = 0; frame < 600; ++frame) {
            const std::string at = std::to_string(rows) + " rows, frame " + std::to_string(frame);
            // The upper bound is exclusive, giving 0 to 13. Small moves take four of the 14
            // values, and 13 changes nothing, which repeats the previous frame exactly.
            switch (Random::Range(0, 14)) {
            case 0:
            case 1:
            case 2:
            case 3:
                // Steps of at most 0.3 of the pitch on either axis often leave the anchor on the
                // same cell, where a frame may keep the old preview.
                anchor +=
                    Vec3{Random::Range(-0.3f, 0.3f) * pitch, Random::Range(-0.3f, 0.3f) * pitch, 0};
                break;
            case 4:
                anchor = CellPosition({Random::Range(0, rows), Random::Range(0, rows)}) +
                         Vec3{0, 0, anchor.z};
                // Moving left by a whole board width takes even the last column off the board:
                // with 8 rows, column 7 becomes -1.
                if (Random::Value() < 0.2f)
                    anchor.x -= static_cast<float>(rows) * pitch;
                break;
            case 5:
                // The lift ranges from 0 to 0.6 of the pitch, so the anchor falls on both sides of
                // the snap limit while its nearest cell stays the same.
                anchor.z = Random::Value() < 0.5f ? 0 : Random::Range(0.0f, 0.6f) * pitch;
                break;
            case 6: {
                const Coord c{Random::Range(0, rows), Random::Range(0, rows)};
                // Asking one board is enough, because the checks at the end of the previous frame
                // found the same cells occupied on both.
                if (!dragged->Item(c)->GetTile())
                    lay(c, Random::Range(0, 6));
                break;
            }
            case 7: {
                const Coord c{Random::Range(0, rows), Random::Range(0, rows)};
                // The content is looked up on each board separately, as the twins hold different
                // objects. It may well be a piece that is recoloured at this moment.
                for (const Handle<Board>& b : boards)
                    if (auto content = b->Item(c)->GetTile())
                        world.DestroyImmediate(content->Object());
                break;
            }
            case 8: {
                const int colour = Random::Range(0, 6);
                // The shape and its cell stay the same, so a frame that compares only those would
                // keep the old preview colour.
                for (auto& twins : shapes)
                    twins[current]->SetColor(colour);
                break;
            }
            case 9:
                current = (current + 1) % cells.size();
                break;
            case 10: {
                // Changes the footprint of a shape that is already being dragged, with offsets
                // from -1 to 2. A single is left out because its only piece is also the anchor.
                const Coord moved{Random::Range(-1, 3), Random::Range(-1, 3)};
                for (auto& twins : shapes)
                    if (twins[current]->Count() > 1)
                        twins[current]->Pieces().back()->SetLocalCoordinate(moved);
                break;
            }
            case 11:
                // Clears the decoration behind the preview's back; the next frame has to bring it
                // back even if nothing else has changed.
                for (const Handle<Board>& b : boards)
                    b->ClearDecorativePieceEffect();
                break;
            case 12: {
                // The anchor keeps its place in the world while the board slides under it, so both
                // the distance to the cell and the places of the decorators change.
                const Vec3 shift{Random::Range(-0.1f, 0.1f), Random::Range(-0.1f, 0.1f), 0};
                for (const Handle<Board>& b : boards)
                    b->Object().SetPosition(b->Object().Position() + shift);
                break;
            }
            default:
                break;
            }
            for (int b = 0; b < 2; ++b) {
                const Handle<Shape>& shape = shapes[b][current];
                const Vec3 now = shape->Pieces().front()->Object().Position();
                // Shifts the whole shape by the distance that its first piece lacks to the anchor,
                // which puts both twins on exactly the same point.
                shape->Object().SetPosition(shape->Object().Position() + (anchor - now));
                boards[b]->SetDraggingShape(shape);
            }
            dragged->OnDragShape();
            // The steps run in this order because the lines depend on the match, and the
            // recolouring depends on the lines.
            stepped->CalculateMatchCoordinateForDraggingShape();
            stepped->CalculateMatchLinesForDraggingShape();
            stepped->UpdateDecorativePieceForDraggingShape();
            stepped->UpdateMatchLineEffectForDraggingShape();

            // These checks stop the test at the first difference, since later frames would start
            // from boards that no longer agree.
            ASSERT_EQ(dragged->MatchCoordinateForDragShape(),
                      stepped->MatchCoordinateForDragShape())
                << at;
            ASSERT_EQ(dragged->CanPlaceDraggingShape(), stepped->CanPlaceDraggingShape()) << at;
            // With both end iterators given, equal also compares the lengths. The order of the
            // lines counts here.
            ASSERT_TRUE(std::equal(dragged->MatchLines().begin(), dragged->MatchLines().end(),
                                   stepped->MatchLines().begin(), stepped->MatchLines().end()))
                << at;
            // The lines are the columns (x) and rows (rows + y) that the shape's cells at the
            // match fill up: full with one of them at least.
            std::vector<int> listed;
            // A line whose two ends share x is a column. On the board with 8 rows, column 5 is
            // listed as 5 and row 2 as 8 + 2 = 10.
            for (const auto& line : dragged->MatchLines())
                listed.push_back(line.front().x == line.back().x ? line.front().x
                                                                 : rows + line.front().y);
            std::vector<int> filled;
            // Without a match, filled stays empty, so the board may not list a line either.
            if (const auto match = dragged->MatchCoordinateForDragShape()) {
                const std::vector<Coord>& targets = shapes[0][current]->Footprint().Cells();
                auto target = [&](Coord c) {
                    return std::find(targets.begin(), targets.end(), c - *match) != targets.end();
                };
                for (int line = 0; line < 2 * rows; ++line) {
                    bool all = true;
                    bool reached = false;
                    // Stops at the first gap. The value of reached may then be incomplete, but it
                    // no longer matters because all is false.
                    for (int i = 0; i < rows && all; ++i) {
                        const Coord c = line < rows ? Coord{line, i} : Coord{i, line - rows};
                        reached = reached || target(c);
                        // A target cell counts as full although its piece is still in the air.
                        all = target(c) || dragged->Item(c)->GetTile();
                    }
                    // Nothing is cleared during the walk, so random pieces can fill a line by
                    // themselves. Such a line does not count unless the shape touches it.
                    if (all && reached)
                        filled.push_back(line);
                }
            }
            // This comparison is about which lines are found, not their order, so the listed ones
            // are sorted into the ascending order that filled already has.
            std::sort(listed.begin(), listed.end());
            ASSERT_EQ(listed, filled) << at;
            // Pieces of two boards cannot be compared directly, so a record is named by its cell.
            // A record whose piece has been destroyed gets (-1, -1), which is no cell of the
            // board.
            auto records = [](const Board& b) {
                std::vector<std::pair<Coord, int>> cellsAndColours;
                for (const auto& [piece, colour] : b.ModifiedColorPieces())
                    cellsAndColours.emplace_back(
                        piece ? piece->Holder()->LocalCoordinate() : Coord{-1, -1}, colour);
                return cellsAndColours;
            };
            ASSERT_EQ(records(*dragged), records(*stepped)) << at;
            for (int x = 0; x < rows; ++x)
                for (int y = 0; y < rows; ++y) {
                    auto a = dragged->Item({x, y})->GetTile().As<Piece>();
                    auto b = stepped->Item({x, y})->GetTile().As<Piece>();
                    ASSERT_EQ(static_cast<bool>(a), static_cast<bool>(b)) << at;
                    if (a) {
                        ASSERT_EQ(a->Color(), b->Color()) << at << " " << Coord{x, y};
                    }
                }
            ASSERT_EQ(dragged->decoratePieces.size(), stepped->decoratePieces.size()) << at;
            for (size_t i = 0; i < dragged->decoratePieces.size(); ++i) {
                const Piece& a = *dragged->decoratePieces[i];
                const Piece& b = *stepped->decoratePieces[i];
                ASSERT_EQ(a.Shown(), b.Shown()) << at << " " << i;
                // A hidden decorator may keep values from an older frame, so its place and colour
                // are not compared.
                if (!a.Shown())
                    continue;
                ASSERT_EQ(a.LocalCoordinate(), b.LocalCoordinate()) << at << " " << i;
                ASSERT_EQ(a.Object().Position(), b.Object().Position()) << at << " " << i;
                // Also compared with the cell itself, because after a shift of the boards both
                // decorators could be wrong by the same amount.
                ASSERT_EQ(a.Object().Position(),
                          dragged->Item(a.LocalCoordinate())->Object().Position())
                    << at << " " << i;
                ASSERT_EQ(a.Color(), b.Color()) << at << " " << i;
            }
        }
        // Removes this pair before the next size builds its own.
        for (const Handle<Board>& b : boards)
            world.DestroyImmediate(b->Object());
    }
}
