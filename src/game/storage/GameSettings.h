#pragma once

#include "game/storage/AdsSettings.h"
#include "game/storage/PrivatePolicySetting.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

// The app's fixed settings, kept in the data asset "GameSettings".
class GameSettings {
public:
    static inline const char* DEFAULT_NAME = "GameSettings";
    static inline const char* IOS_APP_ID = "_iosAppId";
    static inline const char* ADS_SETTINGS = "_adsSettings";
    static inline const char* PRIVATE_POLICY_SETTING = "_privatePolicySetting";

    // Reads the asset on every access, so it always shows the file's current contents.
    static std::shared_ptr<const GameSettings> Default();

    const std::string& IosAppId() const { return _iosAppId; }
    const AdsSettings& GetAdsSettings() const { return _adsSettings; }
    const AdmobSetting& IosAdmobSetting() const { return _adsSettings.iosAdmobSetting; }
    const AdmobSetting& AndroidAdmobSetting() const { return _adsSettings.androidAdmobSetting; }
    const PrivatePolicySetting& GetPrivatePolicySetting() const { return _privatePolicySetting; }

    static GameSettings FromJson(const nlohmann::json& json, const std::string& file);

private:
    std::string _iosAppId;
    AdsSettings _adsSettings;
    PrivatePolicySetting _privatePolicySetting;
};
