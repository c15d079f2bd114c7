/*
 * Checks the id counter kept in the store as text under one key. The first id comes from the
 * clock, and later ones count up from the stored value without looking at the clock again.
 */
#include "game/storage/UUID.h"

#include "StoreFixture.h"
#include "engine/Time.h"

#include <cstdint>
#include <string>

using UUIDTest = StoreFixture;

TEST_F(UUIDTest, DerivesTheFirstIdFromTheClockAndCountsUpFromIt) {
    const std::int64_t before = Time::NowTicks();
    const std::int64_t first = std::stoll(UUID::GetId());
    const std::int64_t after = Time::NowTicks();

    // The clock is read somewhere between before and after and the id is one more, hence the added
    // 1 on both bounds.
    EXPECT_GE(first, before + 1);
    EXPECT_LE(first, after + 1);
    EXPECT_EQ(store.GetString("LastId"), std::to_string(first));
    EXPECT_EQ(UUID::GetId(), std::to_string(first + 1));
    EXPECT_EQ(UUID::LastId(), first + 1);
}

TEST_F(UUIDTest, ReadsTheClockWithoutStoringItWhileNoIdWasHandedOut) {
    const std::int64_t before = Time::NowTicks();
    EXPECT_GE(UUID::LastId(), before);
    EXPECT_FALSE(store.HasKey("LastId"));
}

TEST_F(UUIDTest, CountsOnFromAnUnreadableStoredIdAsFromZero) {
    store.SetString("LastId", "abc");
    // Text that is no number parses as 0, so the next id is 1 and not one taken from the clock.
    EXPECT_EQ(UUID::LastId(), 0);
    EXPECT_EQ(UUID::GetId(), "1");
}

TEST_F(UUIDTest, HandsOutNoIdAfterTheLargestLong) {
    store.SetString("LastId", "9223372036854775807");
    EXPECT_EQ(UUID::GetId(), "");
    // The refused request leaves the stored value as it was, so the counter does not wrap around.
    EXPECT_EQ(store.GetString("LastId"), "9223372036854775807");
    EXPECT_TRUE(Log::Contains("[store] no id is left after 9223372036854775807; handing out none"));
    // One below the limit there is still a single id to give, the limit itself.
    store.SetString("LastId", "9223372036854775806");
    EXPECT_EQ(UUID::GetId(), "9223372036854775807");
}
