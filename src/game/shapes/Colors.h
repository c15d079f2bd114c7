#pragma once

#include "base/Rgba.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

// An ordered list of colours kept in a data asset.
class Colors {
public:
    static constexpr const char* DEFAULT_NAME = "Colors";

    Colors() = default;
    explicit Colors(std::vector<Rgba> colors) : _colors(std::move(colors)) {}

    static std::shared_ptr<const Colors> Default();

    // Throws ArgumentOutOfRangeException outside the list.
    Rgba Item(int index) const;
    size_t Count() const { return _colors.size(); }
    auto begin() const { return _colors.begin(); }
    auto end() const { return _colors.end(); }

    // {"colors": [[r, g, b, a], ...]} with components in 0..1.
    static Colors FromJson(const nlohmann::json& json, const std::string& file);
    // Reads one [r, g, b, a] list; shared with PieceSprites.
    static std::vector<Rgba> ReadColorList(const nlohmann::json& json, const char* field,
                                           const std::string& file);

private:
    std::vector<Rgba> _colors;
};
