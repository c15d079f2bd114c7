#pragma once

// Where the ad service keeps its banner on the screen.
enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Center,
    BottomLeft,
    BottomCenter,
    BottomRight
};
