/*
 * Checks the board as a grid and the pieces laid on it: how cells are sized, ordered and looked
 * up, how a piece and its cell are linked and released, and how both are drawn. The suite names
 * are aliases of one fixture, so they group the tests without changing their setup. Every test but
 * the asset one starts from BuildBoard, with a changed config where needed, and many read both
 * ends of the link, the cell's GetTile and the piece's Holder.
 */
#include "BoardFixture.h"

#include "engine/Exceptions.h"
#include "engine/widgets/GUI.h"
#include "game/shapes/Colors.h"
#include "game/shapes/PieceSprites.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using BoardGrid = BoardFixture;

TEST_F(BoardGrid, FillsTheSquareWithCellsColumnByColumnFromTheBottomLeft) {
    BuildBoard();
    // Eight tiles of 0.95625 and seven gaps of 0.05 span exactly 8 units, and the pitch from
    // centre to centre is 0.95625 + 0.05 = 1.00625.
    EXPECT_FLOAT_EQ(board->TileSize(), 0.95625f);
    ASSERT_EQ(board->BoardTiles().size(), 64u);
    for (size_t i = 0; i < 64; ++i) {
        // The index runs up a column before it moves right, so i = 10 is column 10 / 8 = 1, row 10
        // % 8 = 2.
        const Coord expected{static_cast<int>(i / 8), static_cast<int>(i % 8)};
        const auto& tile = board->BoardTiles()[i];
        EXPECT_EQ(tile->LocalCoordinate(), expected);
        EXPECT_EQ(board->Item(expected), tile);
        EXPECT_EQ(tile->Object().Parent(), &board->Object());
        EXPECT_FLOAT_EQ(tile->Size(), board->TileSize());
        // The grid is centred on the origin. Seven pitches lie between the outer centres, so the
        // first one sits at -7 * 1.00625 / 2 = -3.521875.
        EXPECT_NEAR(tile->Object().Position().x, -3.521875f + 1.00625f * expected.x, 1e-5f);
        EXPECT_NEAR(tile->Object().Position().y, -3.521875f + 1.00625f * expected.y, 1e-5f);
    }
}

TEST_F(BoardGrid, AnswersNoCellOutsideTheBoard) {
    BuildBoard();
    for (Coord c : {Coord{8, 0}, Coord{-1, 3}, Coord{0, 8}, Coord{3, -1}, Coord{100, 100}})
        EXPECT_FALSE(board->Item(c)) << c;
    EXPECT_EQ(board->Item({0, 0}), board->BoardTiles().front());
}

TEST_F(BoardGrid, IsBuiltOnceWhateverCallsInit) {
    BuildBoard();
    auto first = board->BoardTiles().front();
    board->Init();
    board->Init();
    Step();
    EXPECT_EQ(board->BoardTiles().front(), first);
    EXPECT_EQ(board->GetComponentsInChildren<BoardTile>(false).size(), 64u);
}

TEST_F(BoardGrid, MapsWorldPositionsToTheNearestCellWithoutClamping) {
    // Two rows over a width of 4 without spacing give tiles of 2 with centres at -1 and 1, so an
    // axis maps as (position + 1) / 2 before rounding. Position 2 gives 1.5 and rounds to 2, and
    // -30 gives -14.5 and rounds to -14. Both lie off the board, so a caller has to check the
    // result before using it as a cell.
    BoardConfig config;
    config.width = 4;
    config.rows = 2;
    config.spacing = 0;
    BuildBoard(config);
    struct Case {
        Vec2 position;
        Coord expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}}, // halfway between the two centres: halves go to even
        {{2, 0}, {2, 0}}, // one and a half pitches from the origin
        {{-1, 1}, {0, 1}}, {{1, -1}, {1, 0}}, {{-30, 0}, {-14, 0}}, // far left
    };
    for (const Case& c : cases)
        EXPECT_EQ(board->GetNearestCoordinate(c.position), c.expected) << c.position;
}

TEST_F(BoardGrid, LinesRunTopDownAndLeftToRight) {
    BoardConfig config;
    config.rows = 3;
    BuildBoard(config);
    std::vector<Coord> column, row;
    for (auto& tile : board->GetVerticalLineBoardTiles(1))
        column.push_back(tile->LocalCoordinate());
    for (auto& tile : board->GetHorizontalLineBoardTiles(2))
        row.push_back(tile->LocalCoordinate());
    EXPECT_EQ(column, (std::vector<Coord>{{1, 2}, {1, 1}, {1, 0}}));
    EXPECT_EQ(row, (std::vector<Coord>{{0, 2}, {1, 2}, {2, 2}}));
    // A line off the board keeps its full length but holds empty entries, so a caller has to test
    // each entry before using it.
    auto outside = board->GetHorizontalLineBoardTiles(5);
    EXPECT_EQ(outside.size(), 3u);
    for (auto& tile : outside)
        EXPECT_FALSE(tile);
}

using BoardPieces = BoardFixture;

TEST_F(BoardPieces, AddPieceLinksPositionsAndSizesThePiece) {
    BuildBoard();
    auto piece = ShapeTemplates::PieceTemplate().Instantiate();
    // AddPiece overwrites this coordinate with (0, 0). The board position comes from the cell that
    // holds the piece, not from the piece's own coordinate.
    piece->SetLocalCoordinate({4, 4});
    board->AddPiece(piece, {2, 5});
    auto cell = board->Item({2, 5});
    EXPECT_EQ(cell->GetTile(), piece);
    EXPECT_EQ(piece->Holder(), cell);
    EXPECT_EQ(piece->LocalCoordinate(), (Coord{0, 0}));
    EXPECT_FLOAT_EQ(piece->Size(), board->TileSize());
    EXPECT_EQ(piece->Object().Position(), cell->Object().Position());
    EXPECT_TRUE(board->IsOccupied({2, 5}));
}

TEST_F(BoardPieces, RejectsAPieceThatIsAlreadyHeldAndIgnoresCellsOffTheBoard) {
    BuildBoard();
    auto piece = Lay({1, 1});
    EXPECT_THROW(board->AddPiece(piece, {2, 2}), InvalidOperationException);
    EXPECT_FALSE(board->Item({2, 2})->GetTile());
    auto loose = ShapeTemplates::PieceTemplate().Instantiate();
    board->AddPiece(loose, {8, 0});
    EXPECT_FALSE(loose->Holder());
}

TEST_F(BoardPieces, RemovePieceReleasesTheCellAndLeavesThePieceWhereItIs) {
    BuildBoard();
    auto loose = ShapeTemplates::PieceTemplate().Instantiate();
    board->RemovePiece(loose);
    auto piece = Lay({3, 6});
    const Vec3 where = piece->Object().Position();
    board->RemovePiece(piece);
    // A frame runs before the checks so that a destruction or move put off until the frame's end
    // would show up here.
    Step();
    EXPECT_FALSE(board->Item({3, 6})->GetTile());
    EXPECT_FALSE(board->IsOccupied({3, 6}));
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->Object().Position(), where);
    EXPECT_TRUE(piece->Object().ActiveInHierarchy());
}

TEST_F(BoardPieces, ADestroyedPieceFreesItsCell) {
    BuildBoard();
    auto piece = Lay({0, 7});
    // RemovePiece is not called here. The cell has to notice by itself that its piece is gone, or
    // it would count as occupied for good.
    world.DestroyImmediate(piece->Object());
    EXPECT_FALSE(board->Item({0, 7})->GetTile());
    EXPECT_FALSE(board->IsOccupied({0, 7}));
}

TEST_F(BoardPieces, ResetBoardEmptiesEveryCellWithoutDestroying) {
    BuildBoard();
    auto a = Lay({0, 0});
    auto b = Lay({7, 7});
    board->ResetBoard();
    Step();
    EXPECT_TRUE(a && b);
    EXPECT_FALSE(a->Holder());
    for (auto& tile : board->BoardTiles())
        EXPECT_FALSE(tile->GetTile());
    EXPECT_FALSE(board->IsOccupied({7, 7}));
}

using Tiles = BoardFixture;

// Size and scale are kept apart and multiplied, so neither setter overwrites the other's share:
// 0.8 * 0.5 = 0.4 in both orders.
TEST_F(Tiles, DrawnScaleIsSizeTimesScaleInEitherOrder) {
    BuildBoard();
    auto a = ShapeTemplates::PieceTemplate().Instantiate();
    a->SetSize(0.8f);
    a->SetScale(0.5f);
    auto b = ShapeTemplates::PieceTemplate().Instantiate();
    b->SetScale(0.5f);
    b->SetSize(0.8f);
    for (auto& piece : {a, b}) {
        const Vec3 s = piece->Object().LocalScale();
        EXPECT_FLOAT_EQ(s.x, 0.4f);
        EXPECT_FLOAT_EQ(s.y, 0.4f);
        EXPECT_FLOAT_EQ(s.z, 0.4f);
    }
}

TEST_F(Tiles, ColourIndexWrapsOverTheSpritesAndReadsBackAsWritten) {
    BuildBoard();
    auto sprites = PieceSprites::DEFAULT();
    const int n = static_cast<int>(sprites->Count());
    auto piece = ShapeTemplates::PieceTemplate().Instantiate();
    // These indices touch both ends of the first two rounds. With 7 sprites, index 8 shows sprite
    // 8 % 7 = 1 and index 13 shows sprite 6, yet Color returns 8 and 13 as written.
    for (int index : {0, 1, n, n + 1, 2 * n - 1}) {
        piece->SetColor(index);
        EXPECT_EQ(piece->Color(), index);
        EXPECT_EQ(piece->spRenderer->sprite, (*sprites)[static_cast<size_t>(index % n)]);
    }
    // Multiples of the count are tried because -7 % 7 is 0 in C++, so a check made after the wrap
    // would let them through.
    for (int negative : {-1, -n, -2 * n})
        EXPECT_THROW(piece->SetColor(negative), ArgumentOutOfRangeException) << negative;
}

TEST_F(Tiles, DecoratorsKeepTheirHueAtAlphaPointSix) {
    BuildBoard();
    auto piece = ShapeTemplates::PieceTemplate().Instantiate();
    piece->SetColorValue({0.2f, 0.4f, 0.6f, 1});
    piece->SetIsDecorator(true);
    // Choosing a colour index must leave a decorator's tint alone. Only the alpha differs, 0.6 as
    // a decorator and 1 again afterwards.
    piece->SetColor(3);
    EXPECT_EQ(piece->ColorValue(), (Rgba{0.2f, 0.4f, 0.6f, 0.6f}));
    piece->SetIsDecorator(false);
    EXPECT_EQ(piece->ColorValue().a, 1.0f);
}

TEST_F(Tiles, WritingACellsContentReleasesTheOldContentOnly) {
    BuildBoard();
    auto cell = board->Item({1, 1});
    auto old = Lay({1, 1});
    const Vec3 where = old->Object().Position();
    auto next = ShapeTemplates::PieceTemplate().Instantiate();
    cell->SetTile(next);
    EXPECT_FALSE(old->Holder());
    EXPECT_EQ(old->Object().Position(), where);
    EXPECT_EQ(next->Holder(), cell);
    cell->SetTile(nullptr);
    EXPECT_FALSE(next->Holder());
    EXPECT_TRUE(old && next);
}

TEST_F(Tiles, IsFrontReadsTrueOnlyOnTheFrontLayer) {
    BuildBoard();
    auto piece = ShapeTemplates::PieceTemplate().Instantiate();
    // A third layer shows that IsFront looks for Front itself and not for anything but Default.
    // Switching it off puts the piece on Default, not back on the layer it had before.
    piece->spRenderer->sortingLayerName = "Effects";
    EXPECT_FALSE(piece->IsFront());
    piece->SetIsFront(true);
    EXPECT_EQ(piece->spRenderer->sortingLayerName, "Front");
    EXPECT_TRUE(piece->IsFront());
    piece->SetIsFront(false);
    EXPECT_EQ(piece->spRenderer->sortingLayerName, "Default");
}

TEST_F(Tiles, HidingACellsRendererKeepsItsHighlightAndContent) {
    BuildBoard();
    auto cell = board->Item({2, 2});
    auto piece = Lay({2, 2});
    cell->SetHighlight(true);
    cell->SetHideRenderer(true);
    EXPECT_TRUE(cell->HideRenderer());
    EXPECT_TRUE(cell->Object().FindChild("Highlight")->ActiveSelf());
    EXPECT_TRUE(piece->spRenderer->Enabled());
    cell->SetHighlight(false);
    EXPECT_FALSE(cell->Object().FindChild("Highlight")->ActiveSelf());
}

// A cell makes its highlight at the first one, over itself and at its size, and keeps it.
TEST_F(Tiles, AHighlightIsMadeAtTheFirstOneOverTheCellAndKept) {
    BuildBoard();
    auto cell = board->Item({5, 1});
    EXPECT_FALSE(cell->Object().FindChild("Highlight"));
    cell->SetHighlight(false);
    EXPECT_FALSE(cell->Object().FindChild("Highlight"));
    cell->SetHighlight(true);
    const Handle<GameObject> highlight = cell->Object().FindChild("Highlight");
    ASSERT_TRUE(highlight);
    EXPECT_TRUE(highlight->ActiveInHierarchy());
    EXPECT_EQ(highlight->Position(), cell->Object().Position());
    EXPECT_EQ(highlight->LossyScale(), cell->Object().LossyScale());
    auto renderer = highlight->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(renderer && renderer->sprite);
    // The highlight lies at the cell's own position, so a higher sorting order is what draws it on
    // top.
    EXPECT_GT(renderer->sortingOrder, cell->Object().GetComponent<SpriteRenderer>()->sortingOrder);
    cell->SetHighlight(false);
    cell->SetHighlight(true);
    EXPECT_EQ(cell->Object().FindChild("Highlight"), highlight);
    EXPECT_EQ(cell->Object().ChildCount(), 1u);
}

TEST_F(Tiles, DebugLabelShowsTheCoordinateOnlyWhileSwitchedOn) {
    BoardConfig config;
    config.debugCoordinate = true;
    BuildBoard(config);
    // Labels drawn earlier would spoil the count of 64, so the list is emptied before the frame
    // under test.
    GUI::Clear();
    Step();
    const auto& label = board->Item({3, 5})->LastCoordinateLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "3,5");
    EXPECT_EQ(label->width, 40);
    EXPECT_EQ(label->fontSize, 25);
    const auto drawn = GUI::Labels();
    EXPECT_EQ(drawn.size(), 64u);
    auto it =
        std::find_if(drawn.begin(), drawn.end(), [](const GUILabel& l) { return l.text == "3,5"; });
    ASSERT_NE(it, drawn.end());
    EXPECT_EQ(it->rect, (Rect{label->left, label->top, 40, 20}));
    EXPECT_EQ(it->style.fontSize, 25);
    EXPECT_EQ(it->style.textColor, (Rgba{1, 0, 0, 1}));
    // The switch is static and shared by all cells, so one write silences the whole board from the
    // next frame on.
    BoardTile::DebugCoordinate = false;
    Step();
    EXPECT_FALSE(board->Item({3, 5})->LastCoordinateLabel());
    EXPECT_TRUE(GUI::Labels().empty());
}

// A new colour needs an entry in all three lists. Colors does not wrap its index as a piece does,
// so 7 is already out of range.
TEST(BoardAssets, PieceSpritesColorsAndBreakTexturesCountTheSame) {
    auto sprites = PieceSprites::DEFAULT();
    auto colors = Colors::Default();
    EXPECT_EQ(sprites->Count(), 7u);
    EXPECT_EQ(colors->Count(), sprites->Count());
    EXPECT_EQ(BoardTemplates::DefaultBreakTextures().size(), sprites->Count());
    EXPECT_THROW(colors->Item(7), ArgumentOutOfRangeException);
    for (const auto& sprite : *sprites) {
        EXPECT_FLOAT_EQ(sprite->WorldSize().x, 1.0f);
        EXPECT_FLOAT_EQ(sprite->WorldSize().y, 1.0f);
    }
}

using BoardScene = BoardFixture;

TEST_F(BoardScene, ABoardWithFewerBreakTexturesThanColoursIsRefused) {
    BoardConfig config;
    config.breakTextures = BoardTemplates::DefaultBreakTextures();
    // This leaves 6 textures for 7 colours, and the mismatch is refused while the board is built,
    // before any line can break.
    config.breakTextures.pop_back();
    EXPECT_THROW(BuildBoard(config), InvalidOperationException);
}
