/*
 * Checks the weighted table that shapes are drawn from. Each authored entry is expanded into four
 * quarter turns, and a draw picks one expanded entry in proportion to its weight, doing the
 * expansion itself if Init was not called. Loading goes through a cache by name and checks the
 * table against the limits of the board and tray. Tests that load by name therefore clear the
 * cache first, so that they read their own files. The rejection cases pin down the error text,
 * which has to lead an author to the faulty entry.
 */
#include "game/shapes/ShapeProvider.h"

#include "engine/Random.h"
#include "engine/assets/AssetException.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/Assets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

using ::testing::HasSubstr;

namespace {

using Cells = std::vector<Coord>;

ShapeProvider Table(std::vector<ShapeAndProbability> entries) {
    return ShapeProvider(std::move(entries));
}

// A board of `rows` rows beside a tray laid out as the game's, whose slot centres lie 17/6
// apart: up to a bar of five fits a slot.
ShapeTableLimits Limits(int rows) {
    return ShapeTableLimits::For(rows, 1.0f, 0.05f, ShapePoolConfig{});
}

} // namespace

TEST(ShapeProvider, ExpandsEveryEntryIntoItsFourTurnsInOrder) {
    // Each turn maps (x, y) to (-y, x), so (1, 0) goes to (0, 1), (-1, 0) and (0, -1). Cell order
    // is kept, and the anchor (0, 0) stays first because turning does not move it.
    auto provider = Table({{{{0, 0}, {1, 0}, {0, 1}, {0, 2}}, 2}, {{{0, 0}, {1, 0}, {2, 0}}, 1}});
    provider.Init();
    const auto& expanded = provider.ShapeAndProbabilities();
    ASSERT_EQ(expanded.size(), 8u);
    const Cells expected[] = {
        {{0, 0}, {1, 0}, {0, 1}, {0, 2}},
        {{0, 0}, {0, 1}, {-1, 0}, {-2, 0}},
        {{0, 0}, {-1, 0}, {0, -1}, {0, -2}},
        {{0, 0}, {0, -1}, {1, 0}, {2, 0}},
        {{0, 0}, {1, 0}, {2, 0}},
        {{0, 0}, {0, 1}, {0, 2}},
        {{0, 0}, {-1, 0}, {-2, 0}},
        {{0, 0}, {0, -1}, {0, -2}},
    };
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(expanded[i].shape, expected[i]) << i;
        EXPECT_EQ(expanded[i].probability, i < 4 ? 2.0f : 1.0f) << i;
    }
    // Every turn carries the full weight of its entry instead of a quarter: 4 * 2 + 4 * 1 = 12.
    EXPECT_FLOAT_EQ(provider.TotalProbability(), 12.0f);
    // A second Init must leave the table alone rather than append the turns again.
    provider.Init();
    EXPECT_EQ(provider.ShapeAndProbabilities().size(), 8u);
}

TEST(ShapeProvider, EveryTurnOfTheShippedTableStartsAtTheAnchorAndFitsTheBoard) {
    ShapeProvider::ClearLoaded();
    auto provider = ShapeProvider::Load(ShapeProvider::DEFAULT_NAME, Limits(8));
    provider->Init();
    const auto& authored = provider->InitialShapeAndProbabilities();
    const auto& expanded = provider->ShapeAndProbabilities();
    ASSERT_GE(authored.size(), 13u);
    ASSERT_EQ(expanded.size(), authored.size() * 4);
    for (size_t i = 0; i < expanded.size(); ++i) {
        const Cells& cells = expanded[i].shape;
        EXPECT_EQ(cells.front(), (Coord{0, 0})) << i;
        EXPECT_GT(expanded[i].probability, 0) << i;
        // A turn is a rigid motion: same cell count, every cell at the turned offset.
        const Cells& original = authored[i / 4].shape;
        ASSERT_EQ(cells.size(), original.size());
        for (size_t k = 0; k < cells.size(); ++k) {
            const Coord o = original[k];
            const Coord turned[] = {o, {-o.y, o.x}, {-o.x, -o.y}, {o.y, -o.x}};
            EXPECT_EQ(cells[k], turned[i % 4]) << i << " cell " << k;
        }
    }
    // Compares pointers: a second load under the same name hands back the same provider.
    EXPECT_EQ(ShapeProvider::Load(ShapeProvider::DEFAULT_NAME, Limits(8)), provider);
    float smallest = 1e9f, largest = 0;
    for (const auto& entry : authored) {
        if (entry.shape.size() <= 2)
            smallest = std::min(smallest, entry.probability);
        if (entry.shape.size() >= 5)
            largest = std::max(largest, entry.probability);
    }
    // The lightest shape of one or two cells must still be likelier than the heaviest of five or
    // more, a rule that edits to the shipped weights have to keep.
    EXPECT_GT(smallest, largest);
}

TEST(ShapeProvider, DrawsInProportionToTheWeights) {
    // A fixed seed makes the counts repeatable, so the tolerances below cannot fail by chance from
    // run to run.
    Random::Seed(3);
    auto provider = Table({{{{0, 0}}, 1}, {{{0, 0}, {1, 0}}, 3}});
    std::map<size_t, int> bySize;
    // The map is given its own ordering, by x and then y, to use Coord as a key.
    std::map<Coord, int, bool (*)(Coord, Coord)> byTurn(
        [](Coord a, Coord b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        const Cells& cells = provider.GetRandomShape();
        ++bySize[cells.size()];
        // The first cell is the anchor in every turn, so the second cell alone tells the four
        // turns of the domino apart.
        if (cells.size() == 2)
            ++byTurn[cells[1]];
    }
    // With four turns each, the weights add up to 4 for the single cell and 12 for the domino, so
    // about 10000 and 30000 of the draws are expected.
    EXPECT_NEAR(bySize[2] / static_cast<double>(bySize[1]), 3.0, 0.15);
    EXPECT_EQ(byTurn.size(), 4u);
    for (auto& [second, count] : byTurn)
        EXPECT_NEAR(count / static_cast<double>(bySize[2]), 0.25, 0.02);
}

TEST(ShapeProvider, ZeroWeightsAlwaysDrawTheFirstEntryAndAnEmptyTableDrawsNothing) {
    // With a total of zero there is no proportion to follow. The draw falls back to the first
    // expanded entry, which is the first shape unturned.
    auto provider = Table({{{{0, 0}, {1, 0}}, 0}, {{{0, 0}}, 0}});
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(provider.GetRandomShape(), (Cells{{0, 0}, {1, 0}}));
    ShapeProvider empty;
    EXPECT_TRUE(empty.GetRandomShape().empty());
    // Drawing from an empty table gives an empty cell list and does not mark the provider as
    // initialized.
    EXPECT_FALSE(empty.Initialized());
}

TEST(ShapeProvider, ADrawBeyondTheLastRunningSumGivesTheLastEntry) {
    // A stored expanded table is used as it is; with a stored total above the sum of its
    // weights nearly every draw overshoots the walk.
    auto provider = ShapeProvider::FromJson(nlohmann::json::parse(R"({
        "shapes": [{"probability": 1, "cells": [[0, 0]]}],
        "shapeAndProbabilities": [{"probability": 1, "cells": [[0, 0]]},
                                  {"probability": 1, "cells": [[0, 0], [1, 0]]}],
        "totalProbability": 100})"),
                                            "stored");
    Random::Seed(5);
    int last = 0;
    for (int i = 0; i < 200; ++i) {
        const Cells& cells = provider.GetRandomShape();
        ASSERT_FALSE(cells.empty()) << i;
        last += cells.size() == 2;
    }
    EXPECT_EQ(provider.ShapeAndProbabilities().size(), 2u);
    // The weights add up to 2 against a total of 100, so only about one draw in a hundred lands on
    // the first entry. Around 198 of 200 should give the last one.
    EXPECT_GT(last, 190);
}

TEST(ShapeProvider, ADrawHandsOutTheTablesOwnCells) {
    auto provider = Table({{{{0, 0}, {0, 1}}, 1}});
    provider.Init();
    // Bound as a reference on purpose: the address check below shows that a draw returns the
    // table's own list instead of a copy.
    const Cells& drawn = provider.GetRandomShape();
    bool inTable = false;
    for (const auto& entry : provider.ShapeAndProbabilities())
        inTable = inTable || &entry.shape == &drawn;
    EXPECT_TRUE(inTable);
}

class ShapeTableAsset : public ::testing::Test {
protected:
    // Clearing before and after keeps tables cached by other tests out of this one, and this
    // fixture's tables out of theirs.
    void SetUp() override { ShapeProvider::ClearLoaded(); }
    void TearDown() override { ShapeProvider::ClearLoaded(); }
    void Write(const std::string& name, const std::string& json) { folder.Write(name, json); }

    AssetFolder folder{"bp-shape-table"};
};

TEST_F(ShapeTableAsset, RejectsEntriesTheBoardCouldNotUse) {
    struct Case {
        const char* name;
        const char* json;
        int rows;
        const char* message;
    };
    // Several cases sit just past a numeric limit. The huge span covers 4294967296 columns, which
    // a 32-bit int cannot count. 1e400 is too large even for a double and fails while parsing,
    // whereas 1e300 parses but does not fit a float. Two weights of 3e38 each fit a float, but
    // their sum does not. The six-cell bars do fit the board of 8 and fail only on the tray's slot
    // distance.
    const Case cases[] = {
        {"off_anchor",
         R"({"shapes": [{"name": "bar", "probability": 1, "cells": [[1, 0], [0, 0]]}]})", 8,
         "first cell must be [0, 0]"},
        {"too_long",
         R"({"shapes": [{"name": "bar", "probability": 1, "cells": [[0, 0], [1, 0], [2, 0]]}]})", 2,
         "cannot fit an empty 2 x 2 board"},
        {"too_tall", R"({"shapes": [{"probability": 1, "cells": [[0, 0], [0, -1], [0, 1]]}]})", 2,
         "cannot fit"},
        {"no_cells", R"({"shapes": [{"probability": 1, "cells": []}]})", 8, "non-empty"},
        {"no_shapes", R"({"shapes": []})", 8, "at least one shape"},
        {"negative", R"({"shapes": [{"probability": -1, "cells": [[0, 0]]}]})", 8, "negative"},
        {"missing_weight", R"({"shapes": [{"cells": [[0, 0]]}]})", 8, "probability"},
        {"huge_span",
         R"({"shapes": [{"probability": 1, "cells": [[0, 0], [2147483647, 0], [-2147483648, 1]]}]})",
         8, "cannot fit"},
        {"beyond_int", R"({"shapes": [{"probability": 1, "cells": [[0, 0], [4294967296, 0]]}]})", 8,
         "expected an integer in"},
        {"number_overflow", R"({"shapes": [{"probability": 1e400, "cells": [[0, 0]]}]})", 8,
         "malformed JSON"},
        {"beyond_float", R"({"shapes": [{"probability": 1e300, "cells": [[0, 0]]}]})", 8,
         "out of range"},
        {"wider_than_a_slot",
         R"({"shapes": [{"probability": 1, "cells": [[0, 0], [1, 0], [2, 0], [3, 0], [4, 0], [5, 0]]}]})",
         8, "field 'shapes' entry 0: its pick-up area in the tray"},
        {"taller_than_a_slot_is_wide",
         R"({"shapes": [{"probability": 1, "cells": [[0, 0], [0, 1], [0, 2], [0, 3], [0, -1], [0, -2]]}]})",
         8, "distance between slot centres"},
        {"expanded_wider_than_a_slot",
         R"({"shapes": [{"probability": 1, "cells": [[0, 0]]}], "totalProbability": 1,
             "shapeAndProbabilities": [{"probability": 1, "cells": [[0, 0], [-1, 0], [1, 0], [2, 0], [3, 0], [-2, 0]]}]})",
         8, "field 'shapeAndProbabilities' entry 0: its pick-up area"},
        {"weights_overflow",
         R"({"shapes": [{"probability": 3e38, "cells": [[0, 0]]}, {"probability": 3e38, "cells": [[0, 0]]}]})",
         8, "beyond a float"},
    };
    for (const Case& c : cases) {
        Write(c.name, c.json);
        try {
            ShapeProvider::Load(c.name, Limits(c.rows));
            // Reached only if Load returns normally; without it an accepted table would pass
            // unnoticed.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const AssetException& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.name;
            // The message must also name the asset, because the entry number alone does not say
            // which table is wrong.
            EXPECT_THAT(e.what(), HasSubstr(c.name)) << c.name;
        }
    }
}

TEST_F(ShapeTableAsset, AcceptsAShapeAsLongAsTheBoard) {
    Write("fits", R"({"shapes": [{"probability": 1, "cells": [[0, 0], [-1, 0], [1, 0]]}]})");
    auto provider = ShapeProvider::Load("fits", Limits(3));
    EXPECT_EQ(provider->InitialShapeAndProbabilities().size(), 1u);
    // The bar spans x from -1 to 1, three cells. Having loaded it once for a board of 3 must not
    // let it through for a board of 2.
    EXPECT_THROW(ShapeProvider::Load("fits", Limits(2)), AssetException);
}
