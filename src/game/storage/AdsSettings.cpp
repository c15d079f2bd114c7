#include "game/storage/AdsSettings.h"

#include "engine/assets/AssetField.h"

AdsSettings AdsSettings::FromJson(const nlohmann::json& json, const std::string& file) {
    AdsSettings settings;
    settings.iosAdmobSetting = AdmobSetting::FromJson(
        AssetField::Get<nlohmann::json>(json, "iosAdmobSetting", file), file);
    settings.androidAdmobSetting = AdmobSetting::FromJson(
        AssetField::Get<nlohmann::json>(json, "androidAdmobSetting", file), file);
    const auto bounds =
        AssetField::Get<nlohmann::json>(json, "minAndMaxGameOversBetweenInterstitialAds", file);
    const int smallest = AssetField::Get<int>(bounds, "x", file);
    const int largest = AssetField::Get<int>(bounds, "y", file);
    if (largest < smallest)
        throw AssetException(
            file + ": field 'minAndMaxGameOversBetweenInterstitialAds': expected x <= y, got (" +
            std::to_string(smallest) + ", " + std::to_string(largest) + ")");
    settings.minAndMaxGameOversBetweenInterstitialAds = Coord{smallest, largest};
    return settings;
}
