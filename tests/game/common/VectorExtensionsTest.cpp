/*
 * Checks the helpers that replace single vector components, move between the XZ plane and space,
 * and round to integer coordinates. Components that are not named must come through unchanged.
 */
#include "game/common/VectorExtensions.h"

#include <gtest/gtest.h>

TEST(VectorExtensions, ReplacesOnlyTheNamedComponents) {
    const Vec3 v{1, 2, 3};
    EXPECT_EQ(VectorExtensions::WithX(v, 9), Vec3(9, 2, 3));
    EXPECT_EQ(VectorExtensions::WithY(v, 9), Vec3(1, 9, 3));
    EXPECT_EQ(VectorExtensions::WithZ(v, 9), Vec3(1, 2, 9));
    // The new values are given in axis order, and 8 and 9 differ so that a swap would show.
    EXPECT_EQ(VectorExtensions::WithXY(v, 8, 9), Vec3(8, 9, 3));
    EXPECT_EQ(VectorExtensions::WithXZ(v, 8, 9), Vec3(8, 2, 9));
    EXPECT_EQ(VectorExtensions::WithYZ(v, 8, 9), Vec3(1, 8, 9));
    EXPECT_EQ(VectorExtensions::WithX(Vec2{1, 2}, 9), Vec2(9, 2));
    EXPECT_EQ(VectorExtensions::WithY(Vec2{1, 2}, 9), Vec2(1, 9));
}

TEST(VectorExtensions, MapsBetweenTheXZPlaneAndSpace) {
    EXPECT_EQ(VectorExtensions::ToXZ({1, 2, 3}), Vec2(1, 3));
    // The second component of the flat vector becomes z, and y is 0 unless a height is passed.
    EXPECT_EQ(VectorExtensions::ToXZtoXYZ({1, 2}), Vec3(1, 0, 2));
    EXPECT_EQ(VectorExtensions::ToXZtoXYZ({1, 2}, 5), Vec3(1, 5, 2));
}

TEST(VectorExtensions, RoundsEachComponentWithHalvesToEven) {
    // Halves go to the even neighbour: -0.5 gives 0, 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(VectorExtensions::RoundToInt(Vec2{-0.5f, 2.5f}), (Coord{0, 2}));
    EXPECT_EQ(VectorExtensions::RoundToInt(Vec2{0.999f, -1.2f}), (Coord{1, -1}));
    EXPECT_EQ(VectorExtensions::RoundToInt(Vec3{2.5f, 3.5f, -0.5f}), (Coord3{2, 4, 0}));
}
