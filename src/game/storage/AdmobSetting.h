#pragma once

#include <nlohmann/json.hpp>

#include <string>

// One ad network's ids for one platform. Carried for the platform integrations; the game
// logic reads none of it.
struct AdmobSetting {
    bool enable = false;
    std::string interstitialId;
    std::string admobRewardedId;

    static AdmobSetting FromJson(const nlohmann::json& json, const std::string& file);
};
