#pragma once

#include "engine/backends/window/SdlDeleter.h"

#include <string>

// Picks the renderer that draws this game fastest on the machine it runs on. A real GPU keeps
// the accelerated renderer. OpenGL that is itself drawn by the CPU (llvmpipe and its kin, as
// under Xvfb or without a GPU driver) costs several milliseconds a frame in its rasteriser,
// where SDL's own software renderer blitting straight into the window's shared-memory
// framebuffer costs well under one: there the software renderer is chosen, with SDL told not to
// route its framebuffer through OpenGL. A renderer named in SDL_RENDER_DRIVER is taken as it is.
class RendererChoice {
public:
    // Null (with the reason in SDL_GetError) when no renderer can be had.
    static SdlRendererPtr Make(SDL_Window* window, bool vsync);
    // Whether an OpenGL renderer string names a rasteriser that runs on the CPU.
    static bool IsSoftwareRasteriser(const std::string& glRenderer);
    // The OpenGL renderer string of the current context, empty without one.
    static std::string CurrentGlRenderer();
};
