/*
 * Checks the component-wise arithmetic of Coord, its zero default, and its use as a key in hashed
 * containers.
 */
#include "base/Coord.h"

#include <gtest/gtest.h>

#include <unordered_map>
#include <unordered_set>

TEST(Coord, AddsSubtractsAndNegatesComponentWise) {
    const Coord a{3, -4};
    const Coord b{1, 2};
    EXPECT_EQ(a + b, (Coord{4, -2}));
    EXPECT_EQ(a - b, (Coord{2, -6}));
    EXPECT_EQ(-a, (Coord{-3, 4}));
    EXPECT_NE(a, b);
    EXPECT_EQ(Coord{}, (Coord{0, 0}));
}

TEST(Coord, ServesAsAMapKeyWithoutMixingUpSwappedOrNegatedComponents) {
    std::unordered_set<Coord> cells;
    for (int x = -3; x <= 3; ++x) {
        for (int y = -3; y <= 3; ++y) {
            cells.insert({x, y});
        }
    }
    // Both components take 7 values, so 7 * 7 = 49 cells must stay distinct; fewer would mean that
    // different coordinates compare equal.
    EXPECT_EQ(cells.size(), 49u);

    std::unordered_map<Coord, int> byCell{{{1, 2}, 12}, {{2, 1}, 21}, {{-1, -2}, -12}};
    EXPECT_EQ(byCell.at({1, 2}), 12);
    EXPECT_EQ(byCell.at({2, 1}), 21);
    EXPECT_EQ(byCell.at({-1, -2}), -12);
    // The swapped form of the stored key (-1, -2) must not find it.
    EXPECT_EQ(byCell.count({-2, -1}), 0u);
}
