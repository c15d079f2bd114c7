/*
 * Fills an ad setting from a JSON object, field by field; the file name goes along with each read
 * to AssetField.
 */
#include "game/storage/AdmobSetting.h"

#include "engine/assets/AssetField.h"

AdmobSetting AdmobSetting::FromJson(const nlohmann::json& json, const std::string& file) {
    AdmobSetting setting;
    setting.enable = AssetField::Get<bool>(json, "enable", file);
    setting.interstitialId = AssetField::Get<std::string>(json, "interstitialId", file);
    setting.admobRewardedId = AssetField::Get<std::string>(json, "admobRewardedId", file);
    return setting;
}
