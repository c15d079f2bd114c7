#include "engine/backends/window/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {
constexpr unsigned GL_RENDERER_NAME = 0x1F01;
using GetStringFunction = const unsigned char* (*)(unsigned);

bool Named(const char* name) {
    return name && *name;
}
} // namespace

SdlRendererPtr RendererChoice::Make(SDL_Window* window, bool vsync) {
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SdlRendererPtr renderer(SDL_CreateRenderer(window, -1, flags));
    if (renderer && !Named(SDL_GetHint(SDL_HINT_RENDER_DRIVER))) {
        SDL_RendererInfo info{};
        const bool software =
            SDL_GetRendererInfo(renderer.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        const std::string glRenderer = software ? "" : CurrentGlRenderer();
        if (IsSoftwareRasteriser(glRenderer)) {
            renderer.reset();
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
        }
    }
    if (!renderer)
        renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    return renderer;
}

bool RendererChoice::IsSoftwareRasteriser(const std::string& glRenderer) {
    std::string lower = glRenderer;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<const char*, 6> CPU_RASTERISERS = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"};
    return std::any_of(CPU_RASTERISERS.begin(), CPU_RASTERISERS.end(),
                       [&](const char* name) { return lower.find(name) != std::string::npos; });
}

std::string RendererChoice::CurrentGlRenderer() {
    if (!SDL_GL_GetCurrentContext())
        return "";
    auto getString = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString)
        return "";
    const unsigned char* name = getString(GL_RENDERER_NAME);
    return name ? std::string(reinterpret_cast<const char*>(name)) : "";
}
