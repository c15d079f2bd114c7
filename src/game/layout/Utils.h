#pragma once

#include <memory>

class Gradient;
class Texture;

namespace MyGame {

// The gradient texture maker of the gradient sprites (GradientSpriteRenderer).
class Utils {
public:
    // A 1 × 10 texture of the gradient from bottom to top: row y holds the colour at y / 9, so
    // row 0 is the start colour and row 9 the end colour. Stretched over a sprite it shows a
    // vertical gradient.
    static std::shared_ptr<Texture> CreateTexture(const Gradient& gradient);

    static constexpr int GRADIENT_TEXTURE_HEIGHT = 10;
};

} // namespace MyGame
