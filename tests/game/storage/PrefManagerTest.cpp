/*
 * Checks how typed preferences map onto the key-value store, by writing on one side and reading on
 * the other. Longs are kept as decimal text and bools as the integers 1 and 0. An absent key
 * yields the caller's default, whereas a stored value that does not fit the type is read as 0 or
 * false.
 */
#include "game/storage/PrefManager.h"

#include "StoreFixture.h"

#include <cstdint>
#include <limits>
#include <string>

using PrefManagerTest = StoreFixture;

TEST_F(PrefManagerTest, StoresALongAsItsDecimalText) {
    PrefManager::SetLong("LastId", 5);
    EXPECT_EQ(store.GetString("LastId", "absent"), "5");
    EXPECT_EQ(PrefManager::GetLong("LastId", -1), 5);

    // The smallest value is the edge case for sign handling, since its magnitude does not fit a
    // positive 64-bit integer.
    PrefManager::SetLong("LastId", std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(store.GetString("LastId"), "-9223372036854775808");
    EXPECT_EQ(PrefManager::GetLong("LastId", -1), std::numeric_limits<std::int64_t>::min());
}

TEST_F(PrefManagerTest, ReadsAnAbsentLongAsTheDefault) {
    EXPECT_EQ(PrefManager::GetLong("LastId", -1), -1);
}

TEST_F(PrefManagerTest, ReadsStoredLongTextByTheParseRule) {
    struct Case {
        const char* text;
        std::int64_t expected;
    };
    // Surrounding whitespace and one leading sign are accepted, but the rest must be digits up to
    // the end: "12x" gives 0, not 12. One step beyond either 64-bit limit also gives 0 rather than
    // wrapping or clamping.
    const Case cases[] = {
        {"abc", 0},
        {"", 0},
        {"  42\t", 42},
        {"+7", 7},
        {"-13", -13},
        {"12x", 0},
        {"1 2", 0},
        {"-", 0},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", 0},
        {"-9223372036854775809", 0},
        {"1,000", 0},
    };
    for (const Case& c : cases) {
        store.SetString("key", c.text);
        // The default of -1 differs from 0, so the zeros in the table prove that bad text does not
        // fall back to the default.
        EXPECT_EQ(PrefManager::GetLong("key", -1), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(PrefManagerTest, ReadsABoolTrueOnlyForTheStoredOne) {
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto [stored, expected] : cases) {
        store.SetInt("flag", stored);
        // With true as the default, a false result must come from the stored number.
        EXPECT_EQ(PrefManager::GetBool("flag", true), expected) << stored;
    }
}

TEST_F(PrefManagerTest, WritesBoolsAsOneAndZeroAndReadsAbsentOnesAsTheDefault) {
    EXPECT_TRUE(PrefManager::GetBool("flag", true));
    EXPECT_FALSE(PrefManager::GetBool("flag", false));
    // Reading with a default must not write that default into the store.
    EXPECT_FALSE(PrefManager::HasKey("flag"));

    PrefManager::SetBool("flag", true);
    EXPECT_EQ(store.GetInt("flag", -1), 1);
    PrefManager::SetBool("flag", false);
    EXPECT_EQ(store.GetInt("flag", -1), 0);
    EXPECT_FALSE(PrefManager::GetBool("flag", true));
}

TEST_F(PrefManagerTest, ClearDeletesEveryKey) {
    PrefManager::SetInt("a", 1);
    PrefManager::SetString("b", "x");
    PrefManager::Clear();
    EXPECT_FALSE(PrefManager::HasKey("a"));
    EXPECT_FALSE(PrefManager::HasKey("b"));
    EXPECT_EQ(PrefManager::GetInt("a", 9), 9);
}
