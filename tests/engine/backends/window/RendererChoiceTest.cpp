// The renderer choice lives in the window library, built only with the window.
#ifdef BP_HAVE_WINDOW
#include "engine/backends/window/RendererChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(RendererChoice, TellsRasterisersThatRunOnTheCpuFromGpus) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Google SwiftShader", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1650/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [name, software] : cases)
        EXPECT_EQ(RendererChoice::IsSoftwareRasteriser(name), software) << name;
}

// OpenGL is left unloaded only where it is sure to run on the CPU; any sign of a GPU asks it.
TEST(RendererChoice, SkipsOpenGlOnlyWhereNoGpuCanDrawIt) {
    using Signals = RendererChoice::Signals;
    const std::vector<std::pair<Signals, bool>> cases = {
        {Signals{false, true, true}, false},         {Signals{false, true, std::nullopt}, false},
        {Signals{false, false, std::nullopt}, true}, {Signals{false, true, false}, true},
        {Signals{true, true, true}, true},           {Signals{false, false, true}, true},
    };
    for (const auto& [signals, onCpu] : cases)
        EXPECT_EQ(RendererChoice::GlRunsOnCpu(signals), onCpu)
            << "forced " << signals.softwareForced << ", device " << signals.gpuDevice
            << ", direct "
            << (signals.x11DirectRendering ? std::to_string(*signals.x11DirectRendering)
                                           : "unknown");
}
#endif
