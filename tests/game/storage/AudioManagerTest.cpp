/*
 * Checks the sound switch kept in the store: a missing key reads as on, and a write or event
 * happens only when the value really changes.
 */
#include "game/storage/AudioManager.h"

#include "StoreFixture.h"

#include <vector>

using AudioManagerTest = StoreFixture;

TEST_F(AudioManagerTest, IsOnOnAFreshInstall) {
    EXPECT_TRUE(AudioManager::IsSoundEnable());
    EXPECT_FALSE(store.HasKey("IsSoundEnable"));
}

TEST_F(AudioManagerTest, StoresAndRaisesOnlyRealChanges) {
    std::vector<bool> raised;
    const auto id =
        AudioManager::SoundStateChanged.Subscribe([&](bool value) { raised.push_back(value); });

    AudioManager::SetIsSoundEnable(true);
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(store.HasKey("IsSoundEnable"));

    AudioManager::SetIsSoundEnable(false);
    AudioManager::SetIsSoundEnable(false);
    EXPECT_EQ(store.GetInt("IsSoundEnable", -1), 0);
    EXPECT_FALSE(AudioManager::IsSoundEnable());

    AudioManager::SetIsSoundEnable(true);
    EXPECT_EQ(store.GetInt("IsSoundEnable", -1), 1);
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    // The event is static and outlives the test, while the handler refers to the local vector, so
    // it has to be unsubscribed here.
    AudioManager::SoundStateChanged.Unsubscribe(id);
}

TEST_F(AudioManagerTest, ReadsTheStoreOnEveryAccess) {
    store.SetInt("IsSoundEnable", 0);
    EXPECT_FALSE(AudioManager::IsSoundEnable());
    // A stored 2 reads as off, so the value is compared with 1 instead of tested for non-zero.
    store.SetInt("IsSoundEnable", 2);
    EXPECT_FALSE(AudioManager::IsSoundEnable());
    store.SetInt("IsSoundEnable", 1);
    EXPECT_TRUE(AudioManager::IsSoundEnable());
}
