#pragma once

#include "engine/assets/AssetException.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

// Typed reads of an asset's fields whose errors name the file and the field.
class AssetField {
public:
    // T is bool, an integer type (range checked), float, double, std::string, nlohmann::json
    // (any value), or a type nlohmann-json can convert to. Throws AssetException
    // "<file>: field '<field>': missing" or "...: expected <kind>".
    template <class T>
    static T Get(const nlohmann::json& object, const char* field, const std::string& file) {
        if (!object.is_object())
            throw AssetException(file + ": expected an object holding field '" + field + "'");
        auto it = object.find(field);
        if (it == object.end())
            throw Error(field, file, "missing");
        const nlohmann::json& value = *it;
        if constexpr (std::is_same_v<T, nlohmann::json>) {
            return value;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean())
                throw Error(field, file, "expected a boolean");
            return value.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            if (!value.is_number_integer())
                throw Error(field, file, "expected an integer");
            if (!FitsIn<T>(value))
                throw Error(field, file,
                            "expected an integer in [" +
                                std::to_string(std::numeric_limits<T>::min()) + ", " +
                                std::to_string(std::numeric_limits<T>::max()) + "]");
            return value.get<T>();
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!value.is_number())
                throw Error(field, file, "expected a number");
            return value.get<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value.is_string())
                throw Error(field, file, "expected a string");
            return value.get<std::string>();
        } else {
            try {
                return value.get<T>();
            } catch (const nlohmann::json::exception& e) {
                throw Error(field, file, e.what());
            }
        }
    }

private:
    static AssetException Error(const char* field, const std::string& file,
                                const std::string& problem) {
        return AssetException(file + ": field '" + field + "': " + problem);
    }

    template <class T> static bool FitsIn(const nlohmann::json& value) {
        if (value.is_number_unsigned())
            return value.get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        auto number = value.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>)
            return number >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                   number <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
        else
            return number >= 0 && static_cast<std::uint64_t>(number) <=
                                      static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    }
};
