/*
 * Checks that a cached read notices changes of the store behind it without reading again when
 * nothing changed. The reader passed to the cache counts its own calls, which makes a hit or a
 * miss visible. The second test repeats the idea through real settings, whose keys are written
 * directly in the store rather than through their setters.
 */
#include "game/storage/StoreCache.h"

#include "StoreFixture.h"
#include "game/control/GameManager.h"
#include "game/storage/DisplaySettings.h"

#include <functional>
#include <optional>

namespace {

class StoreCacheTest : public StoreFixture {};

// Every way the value behind a cached read can change; each must be seen at the next read.
TEST_F(StoreCacheTest, ReadsAgainAfterEveryChangeOfTheCurrentStoreAndOnlyThen) {
    StoreCache<int> cache;
    int reads = 0;
    const auto read = [&] {
        ++reads;
        return KeyValueStore::Current().GetInt("K", -1);
    };
    EXPECT_EQ(cache.Get(read), -1);
    EXPECT_EQ(cache.Get(read), -1);
    // The value found was the default for an absent key, and that is cached like a stored one.
    EXPECT_EQ(reads, 1);

    KeyValueStore other{":memory:"};
    other.SetInt("K", 7);
    std::optional<KeyValueStore> replacement;
    struct Case {
        const char* name;
        std::function<void()> change;
        int expected;
    };
    // The cases run in order on the same stores, so each expectation builds on those before it: K
    // is 3 after the first write, stays 3 when another key is written and is -1 after the
    // deletion. Text under K reads as the default, -1.
    const Case cases[] = {
        {"a write of the key", [&] { store.SetInt("K", 3); }, 3},
        {"a write of another key", [&] { store.SetInt("Other", 1); }, 3},
        {"a deletion", [&] { store.DeleteKey("K"); }, -1},
        {"a write again", [&] { store.SetString("K", "text"); }, -1},
        {"a write of an int over text", [&] { store.SetInt("K", 4); }, 4},
        {"a clear", [&] { store.Clear(); }, -1},
        {"another current store", [&] { KeyValueStore::SetCurrent(&other); }, 7},
        {"the first store again", [&] { KeyValueStore::SetCurrent(&store); }, -1},
        {"a new store in the place of an old one",
         [&] {
             // The optional builds both stores in the same storage, so the new one has the old
             // one's address. A cache that told stores apart by address alone could mistake one
             // for the other.
             replacement.emplace(":memory:");
             KeyValueStore::SetCurrent(&*replacement);
             replacement->SetInt("K", 9);
             replacement.reset();
             replacement.emplace(":memory:");
         },
         -1},
    };
    for (const Case& c : cases) {
        c.change();
        const int before = reads;
        EXPECT_EQ(cache.Get(read), c.expected) << c.name;
        EXPECT_EQ(cache.Get(read), c.expected) << c.name;
        // The first Get may read the store once; the second must be served from the cache.
        EXPECT_LE(reads - before, 1) << c.name;
    }
}

// The settings read every frame, written behind their setters' backs (another part of the game
// or a test writing the key), show the stored value at once.
TEST_F(StoreCacheTest, SettingsReadEveryFrameFollowTheStore) {
    // These reads come first so that a cached value exists before the keys are written directly.
    EXPECT_FALSE(DisplaySettings::ReduceMotion());
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(), 0);
    store.SetInt("REDUCE_MOTION", 1);
    store.SetInt("BEST_SCORE", 40);
    EXPECT_TRUE(DisplaySettings::ReduceMotion());
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(), 40);
    KeyValueStore fresh{":memory:"};
    KeyValueStore::SetCurrent(&fresh);
    EXPECT_FALSE(DisplaySettings::ReduceMotion());
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(), 0);
    // The fresh store is local, so the fixture's store becomes current again before it is
    // destroyed.
    KeyValueStore::SetCurrent(&store);
}

} // namespace
