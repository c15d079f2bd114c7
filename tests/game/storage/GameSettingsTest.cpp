/*
 * Checks how the game settings asset is read: first the asset the game ships, then small JSON
 * texts written into a test folder. The fixture writes the text under the asset's name and
 * GameSettings::Default() reads it back, so a test must write before it asks for the settings.
 * Faulty pacing bounds are replaced and reported in a field, while a missing field makes the whole
 * read throw.
 */
#include "game/storage/GameSettings.h"

#include "engine/assets/AssetException.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/Assets.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const VALID_SETTINGS = R"({
  "_iosAppId": "123",
  "_adsSettings": {
    "iosAdmobSetting": {"enable": true, "interstitialId": "i1", "admobRewardedId": "r1"},
    "androidAdmobSetting": {"enable": false, "interstitialId": "i2", "admobRewardedId": "r2"},
    "minAndMaxGameOversBetweenInterstitialAds": {"x": 1, "y": 3}
  },
  "_privatePolicySetting": {"enable": true, "url": "https://example.org/p"}
})";

class GameSettingsTest : public ::testing::Test {
protected:
    void Write(const std::string& text) { _folder.Write("GameSettings", text); }
    // The valid settings with other pacing bounds.
    void WriteBounds(const std::string& bounds) {
        // The searched text must match VALID_SETTINGS character for character. If the two drift
        // apart, find returns npos and replace throws std::out_of_range.
        std::string text = VALID_SETTINGS;
        const std::string valid = R"({"x": 1, "y": 3})";
        text.replace(text.find(valid), valid.size(), bounds);
        Write(text);
    }

    AssetFolder _folder{"bp-settings"};
};

} // namespace

// A plain TEST without the fixture, so no test folder is set up and the settings come from the
// shipped asset.
TEST(GameSettingsAsset, ShipsUsablePacingBoundsAndAPolicyLinkThatOpens) {
    const auto settings = GameSettings::Default();
    const Coord bounds = settings->GetAdsSettings().minAndMaxGameOversBetweenInterstitialAds;
    EXPECT_GE(bounds.x, 1);
    EXPECT_LE(bounds.x, bounds.y);
    // An https address, or the game's own page shipped beside the asset.
    const std::string url = settings->GetPrivatePolicySetting().url;
    if (Application::IsShippedPageName(url))
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(Assets::Root()) / url));
    else
        EXPECT_EQ(url.rfind("https://", 0), 0u);
    EXPECT_FALSE(settings->IosAppId().empty());
}

TEST_F(GameSettingsTest, ReadsEveryFieldOfTheAsset) {
    Write(VALID_SETTINGS);
    const auto settings = GameSettings::Default();
    EXPECT_EQ(settings->IosAppId(), "123");
    EXPECT_TRUE(settings->IosAdmobSetting().enable);
    EXPECT_EQ(settings->IosAdmobSetting().interstitialId, "i1");
    EXPECT_EQ(settings->AndroidAdmobSetting().admobRewardedId, "r2");
    EXPECT_EQ(settings->GetAdsSettings().minAndMaxGameOversBetweenInterstitialAds, (Coord{1, 3}));
    EXPECT_TRUE(settings->GetPrivatePolicySetting().enable);
    EXPECT_EQ(settings->GetPrivatePolicySetting().url, "https://example.org/p");
}

TEST_F(GameSettingsTest, ShowsTheFilesCurrentContentsOnEveryAccess) {
    Write(VALID_SETTINGS);
    EXPECT_EQ(GameSettings::Default()->IosAppId(), "123");
    std::string changed = VALID_SETTINGS;
    // The five characters are the three digits and their quotes. The app id is the first place
    // they occur, so nothing else in the text changes.
    changed.replace(changed.find("\"123\""), 5, "\"456\"");
    Write(changed);
    EXPECT_EQ(GameSettings::Default()->IosAppId(), "456");
}

TEST_F(GameSettingsTest, PacingBoundsWithNothingToDrawRejectOnlyThemselves) {
    // In turn: 4 above 2, -1 above -2, no y, a range of 2147483648 values, which is one more than
    // a 32-bit int can count, and a string in place of the object.
    for (const char* bounds : {R"({"x": 4, "y": 2})", R"({"x": -1, "y": -2})", R"({"x": 1})",
                               R"({"x": 0, "y": 2147483647})", R"("often")"}) {
        SCOPED_TRACE(bounds);
        WriteBounds(bounds);
        const auto settings = GameSettings::Default();
        EXPECT_EQ(settings->IosAppId(), "123");
        EXPECT_EQ(settings->GetPrivatePolicySetting().url, "https://example.org/p");
        // The fallback pair 2 and 4 differs from the valid text's 1 and 3, so a pass shows that
        // the default was used.
        EXPECT_EQ(settings->GetAdsSettings().minAndMaxGameOversBetweenInterstitialAds,
                  (Coord{2, 4}));
        EXPECT_NE(
            settings->GetAdsSettings().pacingError.find("minAndMaxGameOversBetweenInterstitialAds"),
            std::string::npos);
    }
    // A good pair read after the bad ones leaves no error text behind from the earlier reads.
    WriteBounds(R"({"x": 1, "y": 3})");
    EXPECT_TRUE(GameSettings::Default()->GetAdsSettings().pacingError.empty());
}

TEST_F(GameSettingsTest, AcceptsNegativePacingBounds) {
    // The sign does not matter, the order does: -3 is below -1, so the pair is kept as written.
    WriteBounds(R"({"x": -3, "y": -1})");
    EXPECT_EQ(GameSettings::Default()->GetAdsSettings().minAndMaxGameOversBetweenInterstitialAds,
              (Coord{-3, -1}));
}

TEST_F(GameSettingsTest, NamesAMissingFieldInItsError) {
    Write(R"({"_iosAppId": "1", "_adsSettings": {}})");
    try {
        GameSettings::Default();
        // Reached only if no exception was thrown, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const AssetException& error) {
        EXPECT_NE(std::string(error.what()).find("iosAdmobSetting"), std::string::npos);
    }
}
