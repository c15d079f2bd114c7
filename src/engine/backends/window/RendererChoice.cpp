/*
 * Creates the window's renderer, trying the cheapest evidence first. Unless a driver is named,
 * Make gathers environment and device signals and goes straight to software when they settle the
 * matter. Otherwise it creates an accelerated renderer and, with its OpenGL context current, reads
 * the renderer string to catch a CPU rasteriser. If accelerated creation fails, a software
 * renderer is the last resort, even when a driver was named.
 */
#include "engine/backends/window/RendererChoice.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
constexpr unsigned GL_RENDERER_NAME = 0x1F01;
using GetStringFunction = const unsigned char* (*)(unsigned);

bool Named(const char* name) {
    return name && *name;
}

bool HasGpuDevice() {
    std::error_code error;
    if (std::filesystem::exists("/dev/nvidia0", error))
        return true;
    // A directory that cannot be opened sets error and yields no entries, so it counts as no
    // device. rfind from position 0 tests for a prefix.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0)
            return true;
    }
    return false;
}

// One round trip per extension asked; the window's own connection is open already.
std::optional<bool> X11DirectRendering(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version in this structure to know its layout, so it must be filled in before
    // the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
        return std::nullopt;
    static constexpr std::array<const char*, 3> DIRECT = {"DRI3", "DRI2", "NV-GLX"};
    return std::any_of(DIRECT.begin(), DIRECT.end(), [&](const char* extension) {
        int opcode = 0, event = 0, error = 0;
        return XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error) != 0;
    });
}
} // namespace

SdlRendererPtr RendererChoice::Make(SDL_Window* window, bool vsync) {
    const bool chooses = !Named(SDL_GetHint(SDL_HINT_RENDER_DRIVER));
    if (chooses && GlRunsOnCpu(ReadSignals(window)))
        return MakeSoftware(window);
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SdlRendererPtr renderer(SDL_CreateRenderer(window, -1, flags));
    if (renderer && chooses) {
        SDL_RendererInfo info{};
        const bool software =
            SDL_GetRendererInfo(renderer.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        if (!software && IsSoftwareRasteriser(CurrentGlRenderer())) {
            // A window holds one renderer at a time, so the accelerated one must be destroyed
            // before the software one is created.
            renderer.reset();
            return MakeSoftware(window);
        }
    }
    if (!renderer)
        renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    return renderer;
}

SdlRendererPtr RendererChoice::MakeSoftware(SDL_Window* window) {
    // Set before creation, because the hint is consulted when the window's framebuffer is made.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SdlRendererPtr(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
}

RendererChoice::Signals RendererChoice::ReadSignals(SDL_Window* window) {
    Signals signals;
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty and "0" leave it off; any other value, even "false", counts as forced.
    signals.softwareForced = Named(forced) && std::strcmp(forced, "0") != 0;
    signals.gpuDevice = HasGpuDevice();
    // Three round trips to the X server, asked only when their answer can still decide.
    if (!signals.softwareForced && signals.gpuDevice)
        signals.x11DirectRendering = X11DirectRendering(window);
    return signals;
}

bool RendererChoice::GlRunsOnCpu(const Signals& signals) {
    // An empty optional does not equal false, so an unknown X11 answer never selects software by
    // itself.
    return signals.softwareForced || !signals.gpuDevice || signals.x11DirectRendering == false;
}

bool RendererChoice::IsSoftwareRasteriser(const std::string& glRenderer) {
    std::string lower = glRenderer;
    // The names below are lower case and matched anywhere in the string, so "LLVMpipe (LLVM)" is
    // found; an empty string matches none.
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
    // Looked up at run time through SDL, so this code needs no direct link to OpenGL.
    auto getString = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString)
        return "";
    const unsigned char* name = getString(GL_RENDERER_NAME);
    return name ? std::string(reinterpret_cast<const char*>(name)) : "";
}
