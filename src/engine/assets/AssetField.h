#pragma once

#include "engine/assets/AssetException.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

// Typed reads of an asset's fields whose errors name the file and the field.
class AssetField {
public:
    // T is bool, an integer or floating type (range checked), std::string, nlohmann::json
    // (any value), or a type nlohmann-json can convert to. Throws AssetException
    // "<file>: field '<field>': missing" or "...: expected <kind>".
    template <class T>
    static T Get(const nlohmann::json& object, const char* field, const std::string& file) {
        if (!object.is_object())
            throw AssetException(file + ": expected an object holding field '" + field + "'");
        auto it = object.find(field);
        if (it == object.end())
            throw AssetException(file + ": field '" + field + "': missing");
        return Value<T>(*it, file + ": field '" + field + "'");
    }

    // One value as T with the checks of Get, for list entries; `where` starts the message of
    // the AssetException ("<where>: expected <kind>").
    template <class T> static T Value(const nlohmann::json& value, const std::string& where) {
        if constexpr (std::is_same_v<T, nlohmann::json>) {
            return value;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean())
                throw AssetException(where + ": expected a boolean");
            return value.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            if (!value.is_number_integer())
                throw AssetException(where + ": expected an integer");
            if (!FitsIn<T>(value))
                throw AssetException(where + ": expected an integer in [" +
                                     std::to_string(std::numeric_limits<T>::min()) + ", " +
                                     std::to_string(std::numeric_limits<T>::max()) + "]");
            return value.get<T>();
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!value.is_number())
                throw AssetException(where + ": expected a number");
            // A double beyond T's range has no value as T.
            const double number = value.get<double>();
            if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<T>::max())))
                throw AssetException(where + ": the number is out of range");
            return static_cast<T>(number);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value.is_string())
                throw AssetException(where + ": expected a string");
            return value.get<std::string>();
        } else {
            try {
                return value.get<T>();
            } catch (const nlohmann::json::exception& e) {
                throw AssetException(where + ": " + e.what());
            }
        }
    }

private:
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
