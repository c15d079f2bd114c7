/*
 * Keeps the app's process-wide settings and passes platform requests to the current world's
 * backend. Addresses are checked as text first, and only accepted ones reach OpenChecked, which
 * makes the backend call and logs a failure. Without a current world, queries answer false and
 * requests fail or do nothing. The name feeds the default data folder, so it has to be set before
 * that folder is first read.
 */
#include "engine/platform/Application.h"

#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {
// A function-local static is built on first use, so other static initialisers can call this safely
// in any order.
std::string& IdentifierStore() {
    static std::string identifier;
    return identifier;
}
std::string& NameStore() {
    static std::string name = Application::DEFAULT_NAME;
    return name;
}
std::string& DataPathStore() {
    static std::string path;
    return path;
}
bool quitRequested = false;
bool prefersReducedMotion = false;

// The unsigned char parameter matters: std::tolower is undefined for negative values, which plain
// char can hold for non-ASCII bytes.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

bool Application::IsAndroid() {
    World* world = World::CurrentOrNull();
    return world && world->GetBackend().IsAndroid();
}

const std::string& Application::Identifier() {
    return IdentifierStore();
}
void Application::SetIdentifier(std::string identifier) {
    IdentifierStore() = std::move(identifier);
}
const std::string& Application::Name() {
    return NameStore();
}
void Application::SetName(std::string name) {
    NameStore() = std::move(name);
}

bool Application::IsOpenableUrl(const std::string& url) {
    const std::string lowered = Lowered(url);
    const bool scheme = lowered.rfind("http://", 0) == 0 || lowered.rfind("https://", 0) == 0;
    if (!scheme)
        return false;
    const size_t hostStart = lowered.find("://") + 3;
    if (hostStart >= url.size())
        return false;
    // Control characters and spaces have no place in an address handed to the system.
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

// The stem allows neither dots nor slashes, so a name cannot point into another folder:
// "privacy.html" passes, "../privacy.html" and "a.b.html" do not.
bool Application::IsShippedPageName(const std::string& name) {
    const std::string suffix = ".html";
    // The size test comes first because the subtraction after it would wrap on a shorter name; it
    // also refuses a bare ".html".
    if (name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    return std::all_of(name.begin(), name.end() - static_cast<long>(suffix.size()),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// The scheme is matched case-sensitively here, unlike in IsOpenableUrl, and at least one character
// must follow it.
bool Application::IsStoreDetailsUrl(const std::string& url) {
    const std::string scheme = STORE_DETAILS_SCHEME;
    if (url.rfind(scheme, 0) != 0 || url.size() == scheme.size())
        return false;
    return std::all_of(url.begin() + static_cast<std::ptrdiff_t>(scheme.size()), url.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
}

bool Application::OpenUrl(const std::string& url) {
    World* world = World::CurrentOrNull();
    std::string address = url;
    if (IsShippedPageName(url)) {
        // With no world the address stays empty and takes the same error path as a page the
        // backend does not know.
        address = world ? world->GetBackend().ShippedPageAddress(url) : "";
        if (address.empty()) {
            Log::Error("[platform] the page " + url + " is not shipped with the game");
            return false;
        }
    } else if (!IsOpenableUrl(url)) {
        Log::Error("[platform] refused to open '" + url + "': only http and https addresses open");
        return false;
    }
    return OpenChecked(address);
}

bool Application::OpenStoreUrl(const std::string& url) {
    if (!IsOpenableUrl(url) && !IsStoreDetailsUrl(url)) {
        Log::Error("[platform] refused to open '" + url +
                   "': only http, https and the store's details link open");
        return false;
    }
    return OpenChecked(url);
}

bool Application::OpenChecked(const std::string& url) {
    World* world = World::CurrentOrNull();
    if (!world || !world->GetBackend().OpenUrl(url)) {
        Log::Error("[platform] could not open " + url);
        return false;
    }
    return true;
}

void Application::Vibrate(int milliseconds) {
    if (World* world = World::CurrentOrNull(); world && milliseconds > 0)
        world->GetBackend().Vibrate(milliseconds);
}

std::string Application::DefaultDataPath() {
    // Testing the first character also rejects an empty value, which then falls through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/" + Name();
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/" + Name();
    return "./" + Name() + "-data";
}

// The default is worked out once and kept, so a later SetName does not move the folder. Setting an
// empty path makes the next read work it out again.
const std::string& Application::PersistentDataPath() {
    if (DataPathStore().empty())
        DataPathStore() = DefaultDataPath();
    return DataPathStore();
}

void Application::SetPersistentDataPath(std::string path) {
    DataPathStore() = std::move(path);
}

std::string Application::ExecutableFolder() {
    // The error-code overload reports a missing link here instead of throwing.
    std::error_code error;
    // Linux names the program's file here; elsewhere there is no such link and none is known.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

// Only raises a flag, which stays up until ResetQuit.
void Application::Quit() {
    quitRequested = true;
}
bool Application::QuitRequested() {
    return quitRequested;
}
void Application::ResetQuit() {
    quitRequested = false;
}

bool Application::PrefersReducedMotion() {
    return prefersReducedMotion;
}
void Application::SetPrefersReducedMotion(bool value) {
    prefersReducedMotion = value;
}
