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

    // Rejects pacing bounds in the wrong order: the pacing draws from [x, y] and would have
    // no value to draw.
    static AdsSettings FromJson(const nlohmann::json& json, const std::string& file);
};
