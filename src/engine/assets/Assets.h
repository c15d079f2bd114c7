#pragma once

#include "engine/assets/AssetException.h"

#include <nlohmann/json.hpp>

#include <istream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <utility>

// Data assets: JSON files "<root>/<name>.json" loaded by name. A name is letters, digits and
// underscores only, so no name can reach outside the root.
class Assets {
public:
    // Changing the root empties the cache. By default the root is the folder FOLDER beside the
    // running program.
    static void SetRoot(std::string folder);
    static const std::string& Root();

    // Throws ArgumentException for an invalid name, AssetException (naming the file) for a
    // missing file or malformed JSON.
    static nlohmann::json LoadJson(const std::string& name);
    static bool IsValidName(const std::string& name);
    // The file an asset name maps to; throws ArgumentException for an invalid name.
    static std::string FilePath(const std::string& name);

    // T provides `static T FromJson(const nlohmann::json& json, const std::string& file)`, file
    // being the asset's path for error messages (see AssetField). Loaded once per (T, name)
    // and shared afterwards.
    template <class T> static std::shared_ptr<const T> Load(const std::string& name) {
        Key key{std::type_index(typeid(T)), name};
        auto& cache = Cache();
        auto it = cache.find(key);
        if (it != cache.end())
            return std::static_pointer_cast<const T>(it->second);
        auto asset = LoadFresh<T>(name);
        cache.emplace(std::move(key), asset);
        return asset;
    }

    // Reads the file on every call, for assets that must show their current contents.
    template <class T> static std::shared_ptr<const T> LoadFresh(const std::string& name) {
        return std::make_shared<const T>(Read<T>(LoadJson(name), FilePath(name)));
    }

    // The JSON text of `in` as the asset file `file`: throws AssetException naming the file
    // when it is malformed.
    static nlohmann::json ParseJson(std::istream& in, const std::string& file);
    // T::FromJson, with an error of the JSON library turned into AssetException naming `file`.
    template <class T> static T Read(const nlohmann::json& json, const std::string& file) {
        try {
            return T::FromJson(json, file);
        } catch (const nlohmann::json::exception& e) {
            throw AssetException(file + ": " + e.what());
        }
    }

    static void ClearCache();

    // An asset the build wrote into the program: the routine makes the value its file holds.
    struct BuiltIn {
        const char* name;
        nlohmann::json (*make)();
    };
    // From now on LoadJson makes each of these assets instead of reading its file under the
    // root; an empty span goes back to reading every file. The entries must outlive their use.
    static void SetBuiltIn(std::span<const BuiltIn> assets);

    static constexpr const char* FOLDER = "assets";

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<const void>>& Cache();
    static std::span<const BuiltIn>& BuiltInAssets();
};
