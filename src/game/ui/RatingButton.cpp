/*
 * Opens the store page and remembers that it did. OpenUrl serves both this button and the favorite
 * button, and Rated is what the banner reads to stop offering.
 */
#include "game/ui/RatingButton.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/Application.h"
#include "engine/widgets/Button.h"
#include "game/storage/GameSettings.h"
#include "game/storage/PrefManager.h"
#include "game/storage/StoreCache.h"

bool RatingButton::Rated() {
    // One cache serves all callers, as the banner asks every frame; a flag never stored reads as
    // false.
    static StoreCache<bool> cached;
    return cached.Get([] { return PrefManager::GetBool(RATED_KEY, false); });
}

void RatingButton::SetRated(bool value) {
    PrefManager::SetBool(RATED_KEY, value);
}

std::string RatingButton::StoreUrl() {
    if (Application::IsAndroid())
        return ANDROID_STORE_DETAILS_URL + Application::Identifier();
    // An app id of "123" gives an address ending in "id123".
    return IOS_STORE_PAGE_URL + GameSettings::Default()->IosAppId();
}

void RatingButton::OpenUrl() {
    const std::string url = StoreUrl();
    if (!Application::OpenStoreUrl(url)) {
        Log::Error("[platform] the store page " + url + " could not be opened");
        return;
    }
    SetRated(true);
}

void RatingButton::Awake() {
    if (auto button = GetComponent<Button>())
        button->onClick.AddListener([] { OpenUrl(); });
}
