/*
 * Pins the stored form of the game's saved values from both directions. One test writes through
 * the setters and compares the whole store; others place raw entries in the store and read them
 * through the getters, or read with nothing stored at all. The fixture's store is the one the
 * static accessors use, so the checks see what was really written. Flags and counts are integers,
 * while the last id is decimal text.
 */
#include "engine/Time.h"
#include "game/ads/AdsManager.h"
#include "game/control/GameManager.h"
#include "game/storage/AudioManager.h"
#include "game/storage/StoreFixture.h"
#include "game/storage/UUID.h"
#include "game/ui/RatingButton.h"
#include "game/ui/RatingPopUp.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Everything the game remembers between runs, under the names and encodings that players'
// stored data already uses: a renamed key or a changed encoding loses their best score, their
// counters and their answers. So the names are written out here, never taken from the code.
namespace {

using StoredKeys = StoreFixture;
using Entries = std::vector<std::pair<std::string, KeyValueStore::Value>>;

TEST_F(StoredKeys, EveryValueLivesUnderItsNameWithItsEncoding) {
    MyGame::GameManager::SetBEST_SCORE(40);
    MyGame::GameManager::SetTOTAL_GAME_COUNT(3);
    RatingButton::SetRated(true);
    RatingPopUp::SetNEXT_MIN_COUNT(56);
    AdsManager::SetConsentActive(true);
    AdsManager::SetAdsPassLeftCount(2);
    AudioManager::SetIsSoundEnable(false);
    // This id needs 60 bits: it would overflow a 32-bit int, and a double, exact only up to 2^53,
    // would lose the final 1.
    UUID::SetLastId(638000000000000001);

    // Comparing the complete list also catches an extra key written by a setter. The expected
    // entries stand in byte order of their keys, and that order is part of the comparison.
    EXPECT_EQ(store.Entries(), (Entries{{"AdsPassLeftCount", 2},
                                        {"BEST_SCORE", 40},
                                        {"ConsentActive", 1},
                                        {"IsSoundEnable", 0},
                                        {"LastId", std::string("638000000000000001")},
                                        {"Rated", 1},
                                        {"Rating_NEXT_MIN_COUNT", 56},
                                        {"TOTAL_GAME_COUNT", 3}}));

    // Overwrites two flags with false and the id with a negative number, to cover the other half
    // of each encoding.
    RatingButton::SetRated(false);
    AdsManager::SetConsentActive(false);
    UUID::SetLastId(-42);
    // The fallback -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(store.GetInt("Rated", -1), 0);
    EXPECT_EQ(store.GetInt("ConsentActive", -1), 0);
    EXPECT_EQ(store.GetString("LastId"), "-42");
}

TEST_F(StoredKeys, AFreshInstallReadsTheDefaultsAndStoresOnlyTheDrawnAdCount) {
    // Taken before the read, so that an id read from the clock afterwards is expected to be equal
    // or later.
    const std::int64_t before = Time::NowTicks();
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(), 0);
    EXPECT_EQ(MyGame::GameManager::TOTAL_GAME_COUNT(), 0);
    EXPECT_FALSE(RatingButton::Rated());
    EXPECT_EQ(RatingPopUp::NEXT_MIN_COUNT(), 5);
    EXPECT_FALSE(AdsManager::HaveSetupConsent());
    EXPECT_FALSE(AdsManager::ConsentActive());
    EXPECT_TRUE(AudioManager::IsSoundEnable());
    EXPECT_GE(UUID::LastId(), before) << "no id handed out yet reads as the clock";
    // Reading a default must not save it. This check has to come before the next read, which does
    // write to the store.
    EXPECT_EQ(store.Entries(), Entries{});

    // The drawn number is not known in advance, so the test compares the store with what the
    // getter returned.
    const int drawn = AdsManager::AdsPassLeftCount();
    EXPECT_EQ(store.Entries(), (Entries{{"AdsPassLeftCount", drawn}}));
}

TEST_F(StoredKeys, AStoredFlagIsTrueExactlyWhenItHoldsOne) {
    const struct {
        const char* key;
        std::function<bool()> read;
    } flags[] = {
        {"Rated", [] { return RatingButton::Rated(); }},
        {"ConsentActive", [] { return AdsManager::ConsentActive(); }},
        {"IsSoundEnable", [] { return AudioManager::IsSoundEnable(); }},
    };
    // The values 2 and -1 separate a comparison with one from a test for non-zero, which would
    // read both as true.
    for (const auto& flag : flags)
        for (const int stored : {1, 0, 2, -1}) {
            store.SetInt(flag.key, stored);
            EXPECT_EQ(flag.read(), stored == 1) << flag.key << " = " << stored;
        }
}

// The counterpart of the setter test. The values 120, 9 and 61 differ from the defaults 0, 0 and
// 5, so a getter that looked under another name would fail here.
TEST_F(StoredKeys, StoredCountsAreReadBackUnderTheirNames) {
    store.SetInt("BEST_SCORE", 120);
    store.SetInt("TOTAL_GAME_COUNT", 9);
    store.SetInt("Rating_NEXT_MIN_COUNT", 61);
    store.SetInt("AdsPassLeftCount", 4);
    store.SetString("LastId", "77");
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(), 120);
    EXPECT_EQ(MyGame::GameManager::TOTAL_GAME_COUNT(), 9);
    EXPECT_EQ(RatingPopUp::NEXT_MIN_COUNT(), 61);
    EXPECT_EQ(AdsManager::AdsPassLeftCount(), 4);
    EXPECT_EQ(UUID::LastId(), 77);
}

} // namespace
