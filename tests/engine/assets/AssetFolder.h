#pragma once

#include "TempFolder.h"
#include "engine/assets/Assets.h"

#include <fstream>
#include <string>

// A fresh folder that is the data assets' root while the object lives; the previous root comes
// back when it goes.
class AssetFolder {
public:
    explicit AssetFolder(const std::string& prefix)
        : _folder(prefix), _previousRoot(Assets::Root()) {
        Assets::SetRoot(_folder.Path().string());
    }
    ~AssetFolder() { Assets::SetRoot(_previousRoot); }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    const std::filesystem::path& Path() const { return _folder.Path(); }
    // The file of the data asset `name`.
    std::string FileOf(const std::string& name) const {
        return (_folder / (name + ".json")).string();
    }
    // Replaces the data asset `name` with `text`.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(FileOf(name), std::ios::trunc) << text;
    }

private:
    TempFolder _folder;
    std::string _previousRoot;
};
