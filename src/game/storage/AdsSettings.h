#pragma once

#include "base/Coord.h"
#include "game/storage/AdmobSetting.h"

#include <nlohmann/json.hpp>

#include <string>

struct AdsSettings {
    AdmobSetting iosAdmobSetting;
    AdmobSetting androidAdmobSetting;
    // x: the fewest, y: the most game overs between two ad slots, both inclusive. Negative
    // values are allowed and mean no game over passes: the slot opens at every game over.
    Coord minAndMaxGameOversBetweenInterstitialAds{2, 4};
    // Why the asset's pacing bounds were not taken, the defaults above standing in; empty
    // when they were taken.
    std::string pacingError;

    // Pacing bounds the draw cannot use (missing, in the wrong order, or y at int's maximum,
    // whose y + 1 has no value) reject only themselves: the rest of the settings holds.
    static AdsSettings FromJson(const nlohmann::json& json, const std::string& file);

    static constexpr const char* PACING_FIELD = "minAndMaxGameOversBetweenInterstitialAds";
};
