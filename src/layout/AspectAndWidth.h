#pragma once

// One row of AutoCameraSizer's table: at a screen of this aspect (height / width), show this
// many world units across.
struct AspectAndWidth {
    float aspect = 0;
    float width = 0;
};
