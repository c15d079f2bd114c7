/*
 * Isolates ad tests from each other: SetUp points the global store and ad service at objects the
 * fixture owns and writes a settings file, and TearDown withdraws both. A derived fixture that
 * overrides either method has to call the base version as well.
 */
#pragma once

#include "FakeVideoAdService.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/assets/AssetFolder.h"
#include "engine/store/KeyValueStore.h"
#include "game/ads/VideoAdService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

// A fresh world with an in-memory store, a fake ad service and an asset folder whose
// "GameSettings" carries the pacing bounds a test asks for.
class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        KeyValueStore::SetCurrent(&store);
        VideoAdService::Use(service);
        WriteSettings(2, 4);
    }
    // The store is registered by address and is a member of the fixture, so it has to be withdrawn
    // before the fixture is destroyed.
    void TearDown() override {
        VideoAdService::Use(nullptr);
        KeyValueStore::SetCurrent(nullptr);
    }

    void WriteSettings(int minGameOvers, int maxGameOvers) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything reads it. An earlier file is overwritten, which lets a test change the bounds
        // midway.
        std::ofstream(_assets.FileOf("GameSettings"))
            << R"({
            "_iosAppId": "123456789",
            "_adsSettings": {
                "iosAdmobSetting": {"enable": false, "interstitialId": "", "admobRewardedId": ""},
                "androidAdmobSetting": {"enable": false, "interstitialId": "", "admobRewardedId": ""},
                "minAndMaxGameOversBetweenInterstitialAds": {"x": )"
            << minGameOvers << R"(, "y": )" << maxGameOvers << R"(}
            },
            "_privatePolicySetting": {"enable": )"
            << (policyEnabled ? "true" : "false") << R"(, "url": "https://example.com/policy"}
        })";
    }

    // Frames have a fixed length, so 60 of them advance the world by one second however fast the
    // test runs.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.RunFrame(1.0f / 60);
    }

    // Takes effect at the next WriteSettings call, since SetUp has already written the file with
    // true.
    bool policyEnabled = true;
    KeyValueStore store{""};
    World world;
    std::shared_ptr<FakeVideoAdService> service = std::make_shared<FakeVideoAdService>();

private:
    AssetFolder _assets{"bp-ads"};
};
