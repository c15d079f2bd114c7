/*
 * Reads the ad settings of both platforms and the pacing range between ads. An unusable range does
 * not fail the load: its AssetException is caught here, and the reason goes into pacingError.
 * Exceptions from the two platform blocks are not caught and reach the caller.
 */
#include "game/storage/AdsSettings.h"

#include "engine/assets/AssetField.h"

#include <limits>

namespace {
Coord ReadPacing(const nlohmann::json& json, const std::string& file) {
    const auto bounds = AssetField::Get<nlohmann::json>(json, AdsSettings::PACING_FIELD, file);
    const std::string field = file + ": field '" + AdsSettings::PACING_FIELD + "'";
    const int smallest = AssetField::Get<int>(bounds, "x", field);
    const int largest = AssetField::Get<int>(bounds, "y", field);
    const std::string where = field + ": ";
    // Equal bounds pass, so (3, 3) is a valid fixed pacing, while (4, 2) is rejected.
    if (largest < smallest)
        throw AssetException(where + "expected x <= y, got (" + std::to_string(smallest) + ", " +
                             std::to_string(largest) + ")");
    if (largest == std::numeric_limits<int>::max())
        throw AssetException(where + "expected y below " + std::to_string(largest));
    return Coord{smallest, largest};
}
} // namespace

AdsSettings AdsSettings::FromJson(const nlohmann::json& json, const std::string& file) {
    AdsSettings settings;
    settings.iosAdmobSetting = AdmobSetting::FromJson(
        AssetField::Get<nlohmann::json>(json, "iosAdmobSetting", file), file);
    settings.androidAdmobSetting = AdmobSetting::FromJson(
        AssetField::Get<nlohmann::json>(json, "androidAdmobSetting", file), file);
    try {
        // ReadPacing returns only after both checks, so a throw leaves the member at its default
        // (2, 4).
        settings.minAndMaxGameOversBetweenInterstitialAds = ReadPacing(json, file);
    } catch (const AssetException& error) {
        const Coord kept = settings.minAndMaxGameOversBetweenInterstitialAds;
        settings.pacingError = std::string(error.what()) + "; the pacing keeps (" +
                               std::to_string(kept.x) + ", " + std::to_string(kept.y) + ")";
    }
    return settings;
}
