#pragma once

#include <charconv>
#include <string>
#include <system_error>

// Numbers typed on the command line and in driver commands: the whole text is one number in
// the classic notation ("12", "-3", "0.5"), or it is not a number ("12x", "", "1e999").
class NumberText {
public:
    template <class T> static bool ParseWhole(const std::string& text, T& out) {
        const char* end = text.data() + text.size();
        const auto result = std::from_chars(text.data(), end, out);
        return !text.empty() && result.ec == std::errc() && result.ptr == end;
    }
    // Finite numbers only.
    static bool ParseFloat(const std::string& text, float& out);
};
