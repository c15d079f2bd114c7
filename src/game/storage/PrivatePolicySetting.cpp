/*
 * Fills the policy's switch and address from a JSON object, handing the file name to AssetField
 * with each read.
 */
#include "game/storage/PrivatePolicySetting.h"

#include "engine/assets/AssetField.h"

PrivatePolicySetting PrivatePolicySetting::FromJson(const nlohmann::json& json,
                                                    const std::string& file) {
    PrivatePolicySetting setting;
    setting.enable = AssetField::Get<bool>(json, "enable", file);
    setting.url = AssetField::Get<std::string>(json, "url", file);
    return setting;
}
