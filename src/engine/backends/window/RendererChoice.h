#pragma once

#include "engine/backends/window/SdlDeleter.h"

#include <optional>
#include <string>

// Picks the renderer that draws this game fastest on the machine it runs on. A real GPU keeps
// the accelerated renderer. OpenGL that is itself drawn by the CPU (llvmpipe and its kin, as
// under Xvfb or without a GPU driver) costs several milliseconds a frame in its rasteriser,
// where SDL's own software renderer blitting straight into the window's shared-memory
// framebuffer costs well under one: there the software renderer is chosen, with SDL told not to
// route its framebuffer through OpenGL. A renderer named in SDL_RENDER_DRIVER is taken as it is.
//
// Loading OpenGL only to read its renderer string costs tens of milliseconds of start-up where
// it runs on the CPU (the rasteriser and its compiler are large libraries), so what the machine
// shows without loading it decides first: no GPU device, OpenGL forced to software, or an X
// server that offers no direct rendering. Only where a GPU may be used is OpenGL asked.
class RendererChoice {
public:
    // What the machine shows about its OpenGL before any of it is loaded.
    struct Signals {
        // LIBGL_ALWAYS_SOFTWARE set (and not "0").
        bool softwareForced = false;
        // A GPU device node: /dev/dri/renderD* or card*, or a vendor driver's /dev/nvidia0.
        bool gpuDevice = true;
        // Under X: whether the server offers direct rendering (DRI3, DRI2 or a vendor's GLX);
        // unknown elsewhere, and where the signals above decide already.
        std::optional<bool> x11DirectRendering;
    };

    // Null (with the reason in SDL_GetError) when no renderer can be had.
    static SdlRendererPtr Make(SDL_Window* window, bool vsync);
    // Whether OpenGL on a machine showing these signals certainly runs on the CPU; false when
    // only OpenGL itself can tell.
    static bool GlRunsOnCpu(const Signals& signals);
    // Whether an OpenGL renderer string names a rasteriser that runs on the CPU.
    static bool IsSoftwareRasteriser(const std::string& glRenderer);
    // The OpenGL renderer string of the current context, empty without one.
    static std::string CurrentGlRenderer();

private:
    static Signals ReadSignals(SDL_Window* window);
    static SdlRendererPtr MakeSoftware(SDL_Window* window);
};
