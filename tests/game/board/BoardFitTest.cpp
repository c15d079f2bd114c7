#include "BoardFixture.h"

#include "engine/Random.h"

#include <gmock/gmock.h>

using BoardFit = BoardFixture;

TEST_F(BoardFit, AShapeFitsOnlyWhereEveryPieceLandsOnAFreeCell) {
    BuildBoard();
    Lay({4, 4});
    auto l = MakeShape({{0, 0}, {1, 0}, {0, 1}});
    struct Case {
        Coord at;
        bool fits;
    };
    const Case cases[] = {{{0, 0}, true},  {{7, 0}, false}, {{0, 7}, false}, {{-1, 0}, false},
                          {{3, 4}, false}, {{4, 3}, false}, {{4, 5}, true},  {{6, 6}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(board->CanPlaceShape(l, c.at), c.fits) << c.at;
    auto empty = ShapeTemplates::ShapeTemplate().Instantiate();
    EXPECT_TRUE(board->CanPlaceShape(empty, {-5, 40}));
    EXPECT_TRUE(board->CanPlaceShapeAnyWhere(empty));
}

TEST_F(BoardFit, NothingFitsBeforeTheGridIsBuilt) {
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
    EXPECT_TRUE(board->CanPlaceShapeAnyWhere(MakeShape({{-1, 0}, {0, 0}})));
    EXPECT_FALSE(board->CanPlaceShapeAnyWhere(MakeShape({{7, 0}, {8, 0}})));
    EXPECT_TRUE(board->CanPlaceShapeAnyWhere(MakeShape({{0, 0}, {0, -7}})));
    EXPECT_FALSE(board->CanPlaceShapeAnyWhere(MakeShape({{0, 0}, {0, 8}})));
}

TEST_F(BoardFit, NothingButASingleFitsACheckerboardAndNothingFitsAFullBoard) {
    BuildBoard();
    LayWhere([](int x, int y) { return (x + y) % 2 == 0; });
    EXPECT_TRUE(board->CanPlaceShapeAnyWhere(MakeShape({{0, 0}})));
    for (auto cells : std::vector<std::vector<Coord>>{{{0, 0}, {1, 0}},
                                                      {{0, 0}, {0, 1}},
                                                      {{0, 0}, {1, 0}, {0, 1}},
                                                      {{0, 0}, {1, 1}, {2, 2}, {1, 0}}})
        EXPECT_FALSE(board->CanPlaceShapeAnyWhere(MakeShape(cells)));
    EXPECT_TRUE(board->CanPlaceShapeAnyWhere(MakeShape({{0, 0}, {1, 1}, {2, 2}})));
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
        if (board)
            world.DestroyImmediate(board->Object());
        BoardConfig config;
        config.rows = rows;
        config.width = static_cast<float>(rows);
        BuildBoard(config);
        for (int round = 0; round < 6; ++round) {
            const float density = 0.5f + 0.1f * static_cast<float>(round);
            for (int x = 0; x < rows; ++x)
                for (int y = 0; y < rows; ++y) {
                    auto cell = board->Item({x, y});
                    const bool fill = Random::Value() < density;
                    if (fill && !cell->GetTile())
                        Lay({x, y});
                    else if (!fill && cell->GetTile())
                        world.DestroyImmediate(cell->GetTile()->Object());
                }
            for (const auto& cells : shapes) {
                auto shape = MakeShape(cells);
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
    board->AddShape(overlapping, {4, 5});
    EXPECT_TRUE(Log::Contains("Overlap Shape"));
    EXPECT_EQ(overlapping->Object().Position(), where);
    EXPECT_EQ(overlapping->Object().Parent(), nullptr);
    EXPECT_FALSE(board->Item({4, 5})->GetTile());

    auto shape = MakeShape({{0, 0}, {0, 1}});
    board->AddShape(shape, {1, 2});
    EXPECT_EQ(shape->Object().Parent(), &board->Object());
    EXPECT_EQ(shape->Coordinate(), (Coord{1, 2}));
    EXPECT_EQ(shape->Object().Position(), CellPosition({1, 2}));
    EXPECT_EQ(board->Item({1, 2})->GetTile(), shape->Pieces()[0]);
    EXPECT_EQ(board->Item({1, 3})->GetTile(), shape->Pieces()[1]);
    EXPECT_EQ(shape->Pieces()[1]->Object().Parent(), &shape->Object());
}
