#pragma once

#include "engine/Component.h"
#include "engine/platform/Application.h"

#include <string>

// Opens the app's store page when its button on the same object is clicked; the first open
// marks the app as rated for good.
class RatingButton : public Component {
public:
    static inline const char* RATED_KEY = "Rated";
    // The store's details link scheme, completed with the package identifier.
    static inline const std::string ANDROID_STORE_DETAILS_URL = Application::STORE_DETAILS_SCHEME;
    // The web page of an app in the iOS store, completed with its app id.
    static inline const std::string IOS_STORE_PAGE_URL = "https://apps.example.com/app/id";

    static bool Rated();
    static void SetRated(bool value);
    // The store page: the platform store's details link with the package identifier on
    // Android, the App Store page built from the settings' iOS app id elsewhere.
    static std::string StoreUrl();
    // Marks the app rated only when the page opened: a refused address leaves the prompt to
    // come back.
    static void OpenUrl();

protected:
    // When created: listens to the button on its object.
    void Awake() override;
};
