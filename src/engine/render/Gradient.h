#pragma once

#include "base/Rgba.h"

#include <vector>

// Colour over t in [0, 1]: colour keys and alpha keys, each blended linearly between its two
// nearest keys and held flat outside the first and last.
class Gradient {
public:
    struct ColorKey {
        Rgba color;
        float time = 0;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
    };

    Gradient() = default;
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);

    Rgba Evaluate(float t) const;
    void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
    const std::vector<ColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<AlphaKey>& AlphaKeys() const { return _alphaKeys; }

private:
    std::vector<ColorKey> _colorKeys{{Rgba{1, 1, 1, 1}, 0}, {Rgba{1, 1, 1, 1}, 1}};
    std::vector<AlphaKey> _alphaKeys{{1, 0}, {1, 1}};
};
