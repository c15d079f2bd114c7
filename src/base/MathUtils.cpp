/*
 * Stateless number helpers; the integer results are worked out in a wider type and held to the int
 * range before narrowing.
 */
#include "base/MathUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

int MathUtils::RoundToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // A double holds both int limits exactly; as a float the upper limit would become 2147483648,
    // which no int can hold.
    const double v = value;
    const double below = std::floor(v);
    // Exact: below and v are within one of each other and both representable.
    const double fraction = v - below;
    double rounded = below;
    // Ties look at the parity of the floor: 2.5 stays at 2, 3.5 goes to 4, and -2.5 (floor -3)
    // goes to -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) {
        rounded = below + 1.0;
    }
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(rounded, lowest, highest));
}

float MathUtils::Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

bool MathUtils::Approximately(float a, float b) {
    // The absolute floor matters near zero, where the relative part shrinks to nothing and the
    // strict comparison would reject even equal values.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::epsilon() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

int MathUtils::SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}
