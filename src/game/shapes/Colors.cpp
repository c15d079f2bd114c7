/*
 * Reads lists of RGBA colours from JSON and hands them out by index. Reading is strict: the first
 * malformed entry stops it with an exception, so a caller gets the whole list or nothing. FromJson
 * only wraps the list that ReadColorList returns.
 */
#include "game/shapes/Colors.h"

#include "engine/Exceptions.h"
#include "engine/assets/AssetField.h"
#include "engine/assets/Assets.h"

#include <string>

std::shared_ptr<const Colors> Colors::Default() {
    return Assets::Load<Colors>(DEFAULT_NAME);
}

Rgba Colors::Item(int index) const {
    // The sign is tested first and the size cast to int, so a negative index is compared as a
    // signed number.
    if (index < 0 || index >= static_cast<int>(_colors.size()))
        throw ArgumentOutOfRangeException("Colors index " + std::to_string(index) +
                                          " is outside 0.." + std::to_string(_colors.size()));
    return _colors[static_cast<size_t>(index)];
}

Colors Colors::FromJson(const nlohmann::json& json, const std::string& file) {
    return Colors(ReadColorList(json, "colors", file));
}

// An empty array is accepted and gives an empty list; a caller that needs a colour must check for
// that itself.
std::vector<Rgba> Colors::ReadColorList(const nlohmann::json& json, const char* field,
                                        const std::string& file) {
    const auto list = AssetField::Get<nlohmann::json>(json, field, file);
    if (!list.is_array())
        throw AssetException(file + ": field '" + field + "': expected a list of colours");
    std::vector<Rgba> colors;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        // Built before the checks so that each message can name the entry, counted from 0.
        const std::string where = file + ": field '" + field + "' entry " + std::to_string(i);
        if (!entry.is_array() || entry.size() != 4)
            throw AssetException(where + ": expected [r, g, b, a]");
        float c[4];
        for (size_t k = 0; k < 4; ++k) {
            c[k] = AssetField::Value<float>(entry[k], where);
            if (c[k] < 0 || c[k] > 1)
                throw AssetException(where + ": components must lie in 0..1");
        }
        colors.emplace_back(c[0], c[1], c[2], c[3]);
    }
    return colors;
}
