#include "game/layout/Utils.h"

#include "engine/render/Gradient.h"
#include "engine/render/Texture.h"

namespace MyGame {

std::shared_ptr<Texture> Utils::CreateTexture(const Gradient& gradient) {
    // Engine textures are 8-bit RGBA without detail levels and clamp at their edges already.
    auto texture = std::make_shared<Texture>(1, GRADIENT_TEXTURE_HEIGHT, "Gradient");
    const float top = static_cast<float>(GRADIENT_TEXTURE_HEIGHT - 1);
    for (int y = 0; y < GRADIENT_TEXTURE_HEIGHT; ++y)
        texture->SetPixel(0, y, gradient.Evaluate(static_cast<float>(y) / top));
    texture->Apply();
    return texture;
}

} // namespace MyGame
