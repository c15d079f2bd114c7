/*
 * Checks how a shape turns a cell list into pieces and a collider, and how it is then moved and
 * changed. Make instantiates the template and calls Init, which must come first, as it creates the
 * pieces that the other calls act on. Coordinates, centre point and collider offset are all
 * measured from cell (0, 0), whether or not the shape has a piece there. Opacity, front state and
 * piece scale are set on the shape and passed on to its pieces.
 */
#include "game/shapes/Shape.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "game/board/BoardTemplates.h"
#include "game/shapes/ShapeTemplates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

class ShapeBuild : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    Handle<Shape> Make(std::vector<Coord> cells, float tileSize = 0.9f, float spacing = 0.1f,
                       int color = 2) {
        auto shape = ShapeTemplates::ShapeTemplate().Instantiate();
        shape->Init({std::move(cells), color, tileSize, spacing});
        return shape;
    }

    World world;
};

TEST_F(ShapeBuild, LaysPiecesOnThePitchAndSizesAGenerousCollider) {
    auto bar = Make({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_EQ(bar->Count(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto& piece = bar->Pieces()[i];
        EXPECT_EQ(piece->LocalCoordinate(), (Coord{static_cast<int>(i), 0}));
        EXPECT_EQ(piece->GetShape(), bar);
        EXPECT_EQ(piece->Object().Parent(), &bar->Object());
        EXPECT_FLOAT_EQ(piece->Object().LocalPosition().x, static_cast<float>(i));
        EXPECT_FLOAT_EQ(piece->Size(), 0.9f);
        EXPECT_EQ(piece->Color(), 2);
        EXPECT_EQ(piece->Object().LocalScale(), (Vec3{1, 1, 1}));
    }
    // The bar covers only 3 by 1, but neither side of the collider goes below 3.5, which makes
    // small shapes easy to grab. The offset (1, 0) puts it over the middle piece.
    EXPECT_EQ(bar->Collider()->size, (Vec2{3.5f, 3.5f}));
    EXPECT_EQ(bar->Collider()->offset, (Vec2{1, 0}));

    auto five = Make({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 1, 0);
    // Beyond the minimum the size follows the cells: the outer centres lie 2 from the middle, and
    // half a tile more gives 2 * 2.5 = 5.
    EXPECT_FLOAT_EQ(five->Collider()->size.x, 2 * (0.5f + 2));
    EXPECT_FLOAT_EQ(five->Collider()->size.y, 3.5f);
}

TEST_F(ShapeBuild, KeepsItsOriginAtCellZeroWhenTheCellsDoNotIncludeIt) {
    auto shape = Make({{1, 1}, {2, 1}}, 1, 0);
    shape->Object().SetPosition({10, 20, 0});
    // The cells centre on (1.5, 1), and the origin at (10, 20) makes that (11.5, 21).
    EXPECT_EQ(shape->CenterPoint(), (Vec2{11.5f, 21}));
    EXPECT_EQ(shape->Collider()->offset, (Vec2{1.5f, 1}));
}

TEST_F(ShapeBuild, InitTwiceKeepsTheFirstResult) {
    auto shape = Make({{0, 0}});
    // The second Init differs in cells, colour and tile size, so taking over any of its pieces or
    // its colour would show below.
    shape->Init({{{0, 0}, {1, 0}, {2, 0}}, 5, 2, 0});
    EXPECT_EQ(shape->Count(), 1u);
    EXPECT_EQ(shape->Color(), 2);
    EXPECT_EQ(shape->Object().ChildCount(), 1u);
}

TEST_F(ShapeBuild, CenterPointTranslatesOnlyOnce) {
    auto shape = Make({{0, 0}, {1, 0}}, 1, 0);
    shape->Object().SetLocalScale({0.5f, 0.5f, 0.5f});
    shape->SetCenterPoint({3, 4});
    // At half scale the centre lies 0.25 right of the origin, which puts the origin at (2.75, 4).
    // Asking for the same centre again must not add that offset a second time.
    const Vec3 first = shape->Object().Position();
    shape->SetCenterPoint({3, 4});
    EXPECT_EQ(shape->Object().Position(), first);
    EXPECT_EQ(shape->CenterPoint(), (Vec2{3, 4}));
    EXPECT_EQ(shape->Object().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
}

TEST_F(ShapeBuild, GrabCoordinateIsThePieceNearestTheCentreEarliestOnTies) {
    struct Case {
        std::vector<Coord> cells;
        Vec2 expected;
    };
    // In the square all four pieces are equally far from the centre, so the first one listed wins.
    const Case cases[] = {
        {{{0, 0}, {0, 1}, {0, 2}, {1, 0}}, {0, 1}},
        {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {0, 0}},
        {{{0, 0}, {1, 0}, {2, 0}}, {1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.cells)->GrapShapeCoordinate(), c.expected);
}

TEST_F(ShapeBuild, WorldCoordinatesFollowTheBaseWhenWalked) {
    auto shape = Make({{0, 0}, {1, 0}});
    shape->SetCoordinate({3, 4});
    EXPECT_EQ(shape->GetPieceInWorldCoordinates(), (std::vector<Coord>{{3, 4}, {4, 4}}));
    // A base passed in replaces the stored (3, 4) instead of being added to it.
    EXPECT_EQ(shape->GetPieceInWorldCoordinates(Coord{-1, 0}),
              (std::vector<Coord>{{-1, 0}, {0, 0}}));
}

TEST_F(ShapeBuild, OpacityFrontAndPieceScaleReachEveryPiece) {
    auto shape = Make({{0, 0}, {0, 1}});
    for (auto& piece : *shape)
        piece->SetColorValue({1, 0, 0, 1});
    shape->SetOpacity(0.5f);
    shape->SetIsFront(true);
    shape->SetPieceScale(0.9f);
    for (auto& piece : *shape) {
        // Opacity replaces only the alpha; the red set before must survive.
        EXPECT_EQ(piece->ColorValue(), (Rgba{1, 0, 0, 0.5f}));
        EXPECT_TRUE(piece->IsFront());
        // The piece's local scale becomes tile size times piece scale, 0.9 * 0.9 = 0.81.
        EXPECT_FLOAT_EQ(piece->Object().LocalScale().x, 0.9f * 0.9f);
    }
    EXPECT_TRUE(shape->IsFront());
    EXPECT_FLOAT_EQ(shape->PieceScale(), 0.9f);
}

TEST_F(ShapeBuild, RemovePieceForgetsItAndDestroysOnRequest) {
    auto shape = Make({{0, 0}, {0, 1}, {0, 2}});
    auto kept = shape->Pieces()[0];
    auto gone = shape->Pieces()[1];
    shape->RemovePiece(kept, false);
    shape->RemovePiece(gone, true);
    // This piece has already left the shape, so the request to destroy it must be ignored.
    shape->RemovePiece(kept, true);
    // The destroyed piece's handle is checked after a full frame, when the destruction has taken
    // effect.
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(shape->Count(), 1u);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
}
