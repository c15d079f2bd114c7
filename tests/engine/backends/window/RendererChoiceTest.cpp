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
#endif
