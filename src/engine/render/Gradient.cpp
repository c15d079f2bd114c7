/*
 * Keeps colour keys and alpha keys as two independent lists and samples both with one template,
 * joining the results into a single colour. SetKeys sorts each list by time, and the sampler
 * relies on that order for its end tests and its search.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace {
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    // Without keys the fallback holds at every t: white for colour, 1 for alpha.
    if (keys.empty())
        return fallback;
    if (t <= keys.front().time)
        return get(keys.front());
    if (t >= keys.back().time)
        return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after t closes the segment. Between keys at 0.2 and 0.6, t = 0.3
        // gives u = 0.1 / 0.4 = 0.25.
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            const Value a = get(keys[i - 1]);
            const Value b = get(keys[i]);
            if constexpr (std::is_same_v<Value, float>)
                return a + (b - a) * u;
            else
                return Rgba{a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, 1};
        }
    }
    return get(keys.back());
}
} // namespace

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    // Stable, so keys sharing a time keep the order they were given in, and that order decides the
    // direction of the step between them.
    std::stable_sort(colorKeys.begin(), colorKeys.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(),
                     [](const AlphaKey& a, const AlphaKey& b) { return a.time < b.time; });
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

Rgba Gradient::Evaluate(float t) const {
    Rgba color =
        Sample(_colorKeys, t, Rgba{1, 1, 1, 1}, [](const ColorKey& key) { return key.color; });
    color.a = Sample(_alphaKeys, t, 1.0f, [](const AlphaKey& key) { return key.alpha; });
    return color;
}
