#pragma once

#include <nlohmann/json.hpp>

#include <string>

struct PrivatePolicySetting {
    // Whether the consent panel offers the policy button.
    bool enable = false;
    std::string url;

    static PrivatePolicySetting FromJson(const nlohmann::json& json, const std::string& file);
};
