#include "app/NumberText.h"

#include <cmath>
#include <locale>
#include <sstream>

bool NumberText::ParseFloat(const std::string& text, float& out) {
    // libc++ 13 has no float from_chars: a stream in the classic locale reads the same notation.
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    float value = 0;
    stream >> value;
    if (!stream || stream.peek() != std::char_traits<char>::eof() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}
