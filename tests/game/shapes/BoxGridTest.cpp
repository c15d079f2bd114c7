/*
 * Checks the conversion between grid cells and positions, and the integer arithmetic on cells. The
 * distance between cells, the pitch, is tile size plus spacing: a cell is multiplied by it to get
 * a position, and a position is divided by it and rounded to get a cell. The remaining tests cover
 * moving offsets between bases, listing neighbours and averaging cells.
 */
#include "game/shapes/BoxGrid.h"

#include "base/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct NearestCase {
    Vec2 position;
    Coord expected;
};

} // namespace

TEST(BoxGrid, PlacesCellsAtMultiplesOfThePitch) {
    const BoxGrid grid(1, 0.05f);
    // The pitch is 1 + 0.05 = 1.05, so cell (2, 3) lies at (2.1, 3.15). The overload taking a Vec2
    // scales fractional coordinates the same way.
    const Vec2 p = grid.GetRelativePositionForCoordinate(Coord{2, 3});
    EXPECT_FLOAT_EQ(p.x, 2.1f);
    EXPECT_FLOAT_EQ(p.y, 3.15f);
    const Vec2 f = grid.GetRelativePositionForCoordinate(Vec2{1, 0.25f});
    EXPECT_FLOAT_EQ(f.x, 1.05f);
    EXPECT_FLOAT_EQ(f.y, 0.2625f);
}

TEST(BoxGrid, MapsPositionsToTheNearestCellWithHalfAPitchGoingToTheEvenCell) {
    const BoxGrid grid(1, 0.05f);
    // 0.525 / 1.05 is 0.5 and goes to 0, while 1.575 / 1.05 is 1.5 and goes to 2; negative halves
    // follow the same rule.
    const NearestCase cases[] = {
        {{0.52f, 0}, {0, 0}},    {{0.53f, 0}, {1, 0}},    {{-0.6f, 0}, {-1, 0}},
        {{0.525f, 0}, {0, 0}},   {{1.575f, 0}, {2, 0}},   {{-0.525f, 0}, {0, 0}},
        {{2.1f, 3.15f}, {2, 3}}, {{0, -1.575f}, {0, -2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.GetNearestCoordinateForRelativePosition(c.position), c.expected)
            << "position " << c.position;
    }
}

TEST(BoxGrid, ReadsTheSpacingAnewAtEveryConversion) {
    BoxGrid grid(1, 0);
    EXPECT_EQ(grid.GetNearestCoordinateForRelativePosition({3.9f, 0}), (Coord{4, 0}));
    grid.SetSpacing(1);
    EXPECT_EQ(grid.Spacing(), 1);
    EXPECT_EQ(grid.TileSize(), 1);
    // The pitch is now 2, so 3.9 / 2 = 1.95 rounds to 2, where the pitch of 1 gave 4.
    EXPECT_EQ(grid.GetNearestCoordinateForRelativePosition({3.9f, 0}), (Coord{2, 0}));
    EXPECT_EQ(grid.GetRelativePositionForCoordinate(Coord{1, -1}), Vec2(2, -2));
}

TEST(BoxGrid, InverseCoordinateNegatesAndIgnoresTheBase) {
    const BoxGrid grid(1, 0);
    EXPECT_EQ(grid.InverseCoordinate({5, 5}, {1, 2}), (Coord{-1, -2}));
    EXPECT_EQ(grid.InverseCoordinate({-7, 0}, {1, 2}), (Coord{-1, -2}));
}

TEST(BoxGrid, RelativeCoordinateMovesTheOffsetToTheNewBase) {
    // The result is base plus offset minus new base: (3 + 1 - 0, 4 + 2 - 0) = (4, 6), and with new
    // base (1, 1) it is (3, 5).
    EXPECT_EQ(BoxGrid::RelativeCoordinate({3, 4}, {1, 2}, {0, 0}), (Coord{4, 6}));
    EXPECT_EQ(BoxGrid::RelativeCoordinate({3, 4}, {1, 2}, {1, 1}), (Coord{3, 5}));
}

TEST(BoxGrid, FindsTheShapeOriginThatPutsAPieceOnACell) {
    const BoxGrid grid(1, 0);
    const Coord cell{4, 6};
    const Coord piece{1, 2};
    // The base (9, 9) is arbitrary because InverseCoordinate ignores it. The piece becomes (-1,
    // -2), and (4, 6) plus that gives the origin (3, 4).
    const Coord origin =
        BoxGrid::RelativeCoordinate(cell, grid.InverseCoordinate({9, 9}, piece), {0, 0});
    EXPECT_EQ(origin, (Coord{3, 4}));
    EXPECT_EQ(BoxGrid::RelativeCoordinate(origin, piece, {0, 0}), cell);
}

TEST(BoxGrid, ListsTheNeighboursOfACellAboveRightBelowLeft) {
    EXPECT_EQ(BoxGrid::GetAdjacentCoordinates(Coord{0, 0}),
              (std::vector<Coord>{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}));
}

TEST(BoxGrid, ListsTheNeighboursOfASetOnceEachInDiscoveryOrder) {
    // Cells of the set itself are left out: (0, 0) yields (0, 1), (0, -1) and (-1, 0), skipping
    // (1, 0), and then (1, 0) adds its three others.
    EXPECT_EQ(BoxGrid::GetAdjacentCoordinates(std::vector<Coord>{{0, 0}, {1, 0}}),
              (std::vector<Coord>{{0, 1}, {0, -1}, {-1, 0}, {1, 1}, {2, 0}, {1, -1}}));
    // The cell (1, 1) touches both (1, 0) and (0, 1) but is listed once, where first found.
    EXPECT_EQ(BoxGrid::GetAdjacentCoordinates(std::vector<Coord>{{0, 1}, {1, 0}}),
              (std::vector<Coord>{{0, 2}, {1, 1}, {0, 0}, {-1, 1}, {2, 0}, {1, -1}}));
    EXPECT_TRUE(BoxGrid::GetAdjacentCoordinates(std::vector<Coord>{}).empty());
}

TEST(BoxGrid, AveragesCoordinatesIntoTheCentreOfGravity) {
    // The x values sum to 4 and the y values to 1; over four cells that is (1, 0.25), kept as a
    // fraction.
    EXPECT_EQ(BoxGrid::GetCenterOfGravityCoordinate({{0, 0}, {1, 0}, {2, 0}, {1, 1}}),
              Vec2(1, 0.25f));
    EXPECT_EQ(BoxGrid::GetCenterOfGravityCoordinate({{-3, 5}}), Vec2(-3, 5));
}

// The nearest cell skips the general rounding away from halves; both must agree everywhere,
// halves, their neighbours, the int range's ends and NaN included.
TEST(BoxGrid, NearestCellRoundsLikeRoundToIntOnEveryKindOfValue) {
    // The pitch is exactly 1, so each value reaches the rounding unchanged by the division.
    const BoxGrid grid(0.75f, 0.25f);
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values = {0.0f, -0.0f, inf,           -inf,           std::nanf(""),
                                 3e9f, -3e9f, 2147483520.0f, -2147483648.0f, 999999999.5f,
                                 1e9f, -1e9f, 8388607.5f,    8388608.0f};
    // Steps of 1 from -9.5 are exact in binary, so `half` is a true half each time. Its closest
    // floats on both sides must round away from the tie, and `half + 0.5f` adds whole numbers.
    for (float half = -9.5f; half <= 9.5f; half += 1.0f)
        for (float v : {half, std::nextafter(half, -inf), std::nextafter(half, inf), half + 0.5f})
            values.push_back(v);
    for (float v : values) {
        const int expected = MathUtils::RoundToInt(v);
        EXPECT_EQ(grid.GetNearestCoordinateForRelativePosition({v, -v}),
                  (Coord{expected, MathUtils::RoundToInt(-v)}))
            << v;
    }
}
