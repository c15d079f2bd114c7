/*
 * Keeps one logical screen size for the whole process and derives it from the shape of an area.
 */
#include "engine/Screen.h"

#include <algorithm>
#include <cmath>

namespace {
int width = Screen::DEFAULT_WIDTH;
int height = Screen::DEFAULT_HEIGHT;
} // namespace

int Screen::Width() {
    return width;
}
int Screen::Height() {
    return height;
}
float Screen::Dpi() {
    return 160.0f;
}

void Screen::SetSize(int newWidth, int newHeight) {
    width = newWidth > 0 ? newWidth : DEFAULT_WIDTH;
    height = newHeight > 0 ? newHeight : DEFAULT_HEIGHT;
}

void Screen::FitTo(float areaWidth, float areaHeight) {
    // Negated so that NaN fails the test as well as zero and negatives.
    if (!(areaWidth > 0) || !(areaHeight > 0) || !std::isfinite(areaWidth / areaHeight)) {
        SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
        return;
    }
    const float aspect = std::clamp(areaHeight / areaWidth, MIN_ASPECT, MAX_ASPECT);
    const float defaultAspect =
        static_cast<float>(DEFAULT_HEIGHT) / static_cast<float>(DEFAULT_WIDTH);
    // One side stays at its default and the other grows: 500 × 1000 has aspect 2 and gives 540 ×
    // 1080, while a square gives 960 × 960.
    if (aspect >= defaultAspect)
        SetSize(DEFAULT_WIDTH, static_cast<int>(std::lround(DEFAULT_WIDTH * aspect)));
    else
        SetSize(static_cast<int>(std::lround(DEFAULT_HEIGHT / aspect)), DEFAULT_HEIGHT);
}
