/*
 * Turns an asset name into parsed JSON, made by a built-in routine or read from a file under the
 * root folder. LoadJson checks the name through FilePath, then searches the built-in entries, and
 * opens the file only when none matches. The root, the cache and the built-in span are
 * function-local statics shared by all callers. Replacing the root or the span empties the cache,
 * because a cached object may have come from the earlier source.
 */
#include "engine/assets/Assets.h"

#include "engine/Exceptions.h"
#include "engine/platform/Application.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {
// With the executable in "/opt/game" the root starts as "/opt/game/assets"; with no known folder
// it is the relative path "assets".
std::string& RootFolder() {
    // A built program keeps its assets beside it (the build links them in); an installed one is
    // told where they are by the app.
    static std::string root = Application::ExecutableFolder().empty()
                                  ? std::string(Assets::FOLDER)
                                  : Application::ExecutableFolder() + "/" + Assets::FOLDER;
    return root;
}

// Explicit ranges keep the answer independent of the locale and refuse '.', '/' and the bytes of
// non-ASCII letters.
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
} // namespace

void Assets::SetRoot(std::string folder) {
    RootFolder() = std::move(folder);
    ClearCache();
}

const std::string& Assets::Root() {
    return RootFolder();
}

bool Assets::IsValidName(const std::string& name) {
    if (name.empty())
        return false;
    for (char c : name)
        if (!IsNameCharacter(c))
            return false;
    return true;
}

std::string Assets::FilePath(const std::string& name) {
    if (!IsValidName(name))
        throw ArgumentException("invalid asset name '" + name +
                                "': only letters, digits and underscores are allowed");
    return RootFolder() + "/" + name + ".json";
}

nlohmann::json Assets::LoadJson(const std::string& name) {
    // Built before the built-in search, so an invalid name throws even if an entry carries it.
    std::string file = FilePath(name);
    for (const BuiltIn& asset : BuiltInAssets())
        if (name == asset.name)
            return asset.make();
    // Cleared so that a failed open can't report the error left by some earlier call.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AssetException(
            file + ": cannot open: " + (errno != 0 ? std::strerror(errno) : "unknown error"));
    return ParseJson(in, file);
}

nlohmann::json Assets::ParseJson(std::istream& in, const std::string& file) {
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // parse_error for broken syntax, out_of_range for a number no double holds (1e400).
        throw AssetException(file + ": malformed JSON: " + e.what());
    }
}

void Assets::SetBuiltIn(std::span<const BuiltIn> assets) {
    BuiltInAssets() = assets;
    ClearCache();
}

// Drops only the cache's own references: an asset a caller still holds lives on through its
// shared_ptr.
void Assets::ClearCache() {
    Cache().clear();
}

std::map<Assets::Key, std::shared_ptr<const void>>& Assets::Cache() {
    static std::map<Key, std::shared_ptr<const void>> cache;
    return cache;
}

std::span<const Assets::BuiltIn>& Assets::BuiltInAssets() {
    static std::span<const BuiltIn> assets;
    return assets;
}
