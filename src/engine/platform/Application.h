#pragma once

#include <string>

// Questions about the platform the app runs on.
class Application {
public:
    static bool IsAndroid();
    // The app's package identifier, set by the app at start (empty until then).
    static const std::string& Identifier();
    static void SetIdentifier(std::string identifier);
    // The app's short name, which names its data folder; set by the app at start.
    static const std::string& Name();
    static void SetName(std::string name);
    // Opens http and https addresses with the platform's browser, and pages shipped with the
    // game named by their bare file name ("privacy.html": letters, digits, '-', '_' and one
    // ".html"), which the backend turns into an address of its own; anything else is refused
    // with an error line. Never goes through a shell.
    static bool OpenUrl(const std::string& url);
    static bool IsOpenableUrl(const std::string& url);
    static bool IsShippedPageName(const std::string& name);
    // The app store's page: as OpenUrl, and also the store's own details link
    // (STORE_DETAILS_SCHEME followed by a package identifier of letters, digits, dots and
    // underscores), which the platform hands to its store app.
    static bool OpenStoreUrl(const std::string& url);
    static bool IsStoreDetailsUrl(const std::string& url);

    static constexpr const char* STORE_DETAILS_SCHEME = "market://details?id=";
    // The folder that keeps the app's stored data: $XDG_DATA_HOME/NAME when that is an
    // absolute path (a relative one is ignored, as the XDG rules say), else
    // ~/.local/share/NAME; the runtime may set another (--data-dir).
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static std::string DefaultDataPath();
    // Buzzes the device for the given time where the platform can (a phone's browser); a
    // no-op elsewhere.
    static void Vibrate(int milliseconds);
    // The folder the running program's file is in, so an installed or a built copy finds the
    // files that go with it; empty where the platform does not tell.
    static std::string ExecutableFolder();
    // Asks the frame loop to end after this frame.
    static void Quit();
    static bool QuitRequested();
    static void ResetQuit();
    // Whether the platform asks for less motion (the browser's prefers-reduced-motion); the
    // backend that can tell sets it, false elsewhere.
    static bool PrefersReducedMotion();
    static void SetPrefersReducedMotion(bool value);

    static constexpr const char* DEFAULT_NAME = "app";

private:
    static bool OpenChecked(const std::string& url);
};
