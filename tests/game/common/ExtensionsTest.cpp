/*
 * Checks the sequence helpers: containment, comparison as multisets, iteration, random choice and
 * alpha replacement. A table drives the comparison cases so that both functions are judged on the
 * same pairs, which shows where they differ. The other tests cover mixed container types,
 * callbacks with and without an index, and empty input.
 */
#include "game/common/Extensions.h"

#include "base/Coord.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <set>
#include <utility>
#include <vector>

namespace {

// One pair of sequences with the answer expected from each of the two comparisons.
struct MultisetCase {
    std::vector<int> seq;
    std::vector<int> items;
    // True when every value in items occurs somewhere in seq, however often. An empty items list
    // is therefore contained in any seq.
    bool contains;
    // True when both lists hold the same values equally often, in any order.
    bool sameElementsSameNumber;
};

// The pair {1, 1, 2} and {1, 2, 2} separates the two functions: each value of the second occurs in
// the first, but the counts of 1 and 2 differ. Equal lengths alone must not pass as a match.
const MultisetCase MULTISET_CASES[] = {
    {{}, {}, true, true},
    {{1, 2, 3}, {}, true, false},
    {{}, {1}, false, false},
    {{1, 2, 3}, {3, 1, 2}, true, true},
    {{1, 2, 3}, {3, 1}, true, false},
    {{1, 2}, {1, 2, 3}, false, false},
    {{1, 1, 2}, {1, 2, 2}, true, false},
    {{1, 1, 2}, {2, 1, 1}, true, true},
    {{1, 2}, {1, 1, 2}, true, false},
    {{1, 1, 2}, {1, 2}, true, false},
};

} // namespace

TEST(Extensions, ContainsIgnoresMultiplicityWhileSameElementsSameNumberCountsIt) {
    for (const auto& c : MULTISET_CASES) {
        EXPECT_EQ(Extensions::Contains(c.seq, c.items), c.contains)
            << testing::PrintToString(c.seq) << " / " << testing::PrintToString(c.items);
        EXPECT_EQ(Extensions::HasSameElementsSameNumber(c.seq, c.items), c.sameElementsSameNumber)
            << testing::PrintToString(c.seq) << " / " << testing::PrintToString(c.items);
    }
}

TEST(Extensions, ComparesCoordinatesAcrossDifferentKindsOfSequence) {
    // A list is compared with a vector in another order, so the helpers may not rely on random
    // access or on one shared container type.
    const std::list<Coord> shape{{0, 0}, {1, 0}, {0, 1}};
    const std::vector<Coord> same{{0, 1}, {0, 0}, {1, 0}};
    EXPECT_TRUE(Extensions::HasSameElementsSameNumber(shape, same));
    EXPECT_TRUE(Extensions::Contains(shape, std::vector<Coord>{{1, 0}}));
    EXPECT_FALSE(Extensions::Contains(shape, std::vector<Coord>{{1, 1}}));
}

TEST(Extensions, ForEachVisitsInOrderWithOrWithoutAnIndex) {
    const std::vector<char> letters{'a', 'b', 'c'};
    std::string seen;
    Extensions::ForEach(letters, [&](char c) { seen += c; });
    EXPECT_EQ(seen, "abc");

    std::vector<std::pair<int, char>> indexed;
    // The callback's parameters choose the form: with two, the zero-based index comes first and
    // the element second.
    Extensions::ForEach(letters, [&](int i, char c) { indexed.emplace_back(i, c); });
    EXPECT_EQ(indexed, (std::vector<std::pair<int, char>>{{0, 'a'}, {1, 'b'}, {2, 'c'}}));
}

TEST(Extensions, ForEachCanChangeTheElementsItVisits) {
    std::vector<int> values{1, 2, 3};
    // The element must arrive by reference; passing a copy would leave the values at 1, 2, 3.
    Extensions::ForEach(values, [](int& v) { v *= 10; });
    EXPECT_EQ(values, (std::vector<int>{10, 20, 30}));
}

TEST(Extensions, ForEachSkipsAnAbsentAction) {
    const std::vector<int> values{1, 2};
    // Calling an empty std::function throws std::bad_function_call, so ForEach has to test the
    // action before the first element. Both callback forms and a null function pointer need that
    // test.
    EXPECT_NO_THROW(Extensions::ForEach(values, std::function<void(int)>{}));
    EXPECT_NO_THROW(Extensions::ForEach(values, std::function<void(int, int)>{}));
    void (*none)(int) = nullptr;
    EXPECT_NO_THROW(Extensions::ForEach(values, none));
}

TEST(Extensions, GetRandomDrawsEveryElementAndNothingElse) {
    const std::vector<int> values{10, 20, 30};
    std::set<int> drawn;
    // If the draws are even, the chance that 300 of them miss one of three values is below 1e-50,
    // so a failure here points to the range of the draw, not to bad luck.
    for (int i = 0; i < 300; ++i) {
        drawn.insert(Extensions::GetRandom(values));
    }
    EXPECT_EQ(drawn, (std::set<int>{10, 20, 30}));
}

TEST(Extensions, GetRandomOfAnEmptySequenceIsRejected) {
    EXPECT_THROW(Extensions::GetRandom(std::vector<int>{}), ArgumentOutOfRangeException);
}

TEST(Extensions, WithAlphaReplacesOnlyTheAlpha) {
    EXPECT_EQ(Extensions::WithAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f), Rgba(0.1f, 0.2f, 0.3f, 0.5f));
}
