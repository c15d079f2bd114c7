/*
 * Loads the app's settings asset and assembles it from an app id and two nested blocks, each
 * parsed by its own type.
 */
#include "game/storage/GameSettings.h"

#include "engine/assets/AssetField.h"
#include "engine/assets/Assets.h"

std::shared_ptr<const GameSettings> GameSettings::Default() {
    // Callers that need several values from the same state of the file should keep the returned
    // pointer.
    return Assets::LoadFresh<GameSettings>(DEFAULT_NAME);
}

GameSettings GameSettings::FromJson(const nlohmann::json& json, const std::string& file) {
    GameSettings settings;
    settings._iosAppId = AssetField::Get<std::string>(json, IOS_APP_ID, file);
    settings._adsSettings =
        AdsSettings::FromJson(AssetField::Get<nlohmann::json>(json, ADS_SETTINGS, file), file);
    settings._privatePolicySetting = PrivatePolicySetting::FromJson(
        AssetField::Get<nlohmann::json>(json, PRIVATE_POLICY_SETTING, file), file);
    return settings;
}
