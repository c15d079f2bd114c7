/*
 * Checks the color symbol and reduced motion settings against a fresh in-memory store. Values
 * written through the setters are read back through the getters, as raw integers in the store and
 * through the change events. The motion scale also depends on a preference held by the platform
 * layer, so that test drives both sources together.
 */
#include "game/storage/DisplaySettings.h"

#include "StoreFixture.h"
#include "engine/platform/Application.h"

#include <vector>

namespace {

class DisplaySettingsTest : public StoreFixture {
protected:
    void TearDown() override {
        // The preference is static and not kept in the store, so the next test's fresh store would
        // not clear it.
        Application::SetPrefersReducedMotion(false);
        StoreFixture::TearDown();
    }
};

TEST_F(DisplaySettingsTest, BothAreOffUntilSetAndAreStoredUnderTheirOwnKeys) {
    EXPECT_FALSE(DisplaySettings::ColorSymbols());
    EXPECT_FALSE(DisplaySettings::ReduceMotion());
    DisplaySettings::SetColorSymbols(true);
    DisplaySettings::SetReduceMotion(true);
    EXPECT_EQ(store.GetInt("COLOR_SYMBOLS", -1), 1);
    EXPECT_EQ(store.GetInt("REDUCE_MOTION", -1), 1);
    EXPECT_TRUE(DisplaySettings::ColorSymbols());
    EXPECT_TRUE(DisplaySettings::ReduceMotion());
    DisplaySettings::SetColorSymbols(false);
    EXPECT_EQ(store.GetInt("COLOR_SYMBOLS", -1), 0);
}

TEST_F(DisplaySettingsTest, AChangeIsAnnouncedOnceAndASameValueNotAtAll) {
    std::vector<bool> symbols, motion;
    const auto a =
        DisplaySettings::ColorSymbolsChanged.Subscribe([&](bool on) { symbols.push_back(on); });
    const auto b =
        DisplaySettings::ReduceMotionChanged.Subscribe([&](bool on) { motion.push_back(on); });
    // False is already the value on an empty store, so this write raises nothing. Of the two
    // writes of true that follow, the first alone is announced, which leaves one entry in symbols.
    DisplaySettings::SetColorSymbols(false);
    DisplaySettings::SetColorSymbols(true);
    DisplaySettings::SetColorSymbols(true);
    DisplaySettings::SetReduceMotion(true);
    DisplaySettings::SetReduceMotion(false);
    // The listeners hold references to the local vectors, so they must be gone before the function
    // returns.
    DisplaySettings::ColorSymbolsChanged.Unsubscribe(a);
    DisplaySettings::ReduceMotionChanged.Unsubscribe(b);
    EXPECT_EQ(symbols, std::vector<bool>{true});
    EXPECT_EQ(motion, (std::vector<bool>{true, false}));
}

TEST_F(DisplaySettingsTest, MotionIsReducedWhenTheSettingOrThePlatformAsks) {
    struct Case {
        bool setting;
        bool platform;
        float scale;
    };
    const float reduced = DisplaySettings::REDUCED_MOTION_SCALE;
    // The two requests combine as an or: both together give the same scale as either one, not a
    // doubly reduced one.
    for (const Case& c : {Case{false, false, 1.0f}, Case{true, false, reduced},
                          Case{false, true, reduced}, Case{true, true, reduced}}) {
        DisplaySettings::SetReduceMotion(c.setting);
        Application::SetPrefersReducedMotion(c.platform);
        EXPECT_FLOAT_EQ(DisplaySettings::MotionScale(), c.scale)
            << "setting " << c.setting << ", platform " << c.platform;
    }
    EXPECT_LT(reduced, 1.0f);
    EXPECT_GT(reduced, 0.0f);
}

} // namespace
