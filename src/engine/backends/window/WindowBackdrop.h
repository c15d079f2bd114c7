#pragma once

#include <SDL.h>

// The colour an X window shows where it has no frame of the game's yet: from its mapping until
// the first frame is presented, and in parts the X server exposes until the next frame is.
class WindowBackdrop {
public:
    // Makes `colour` the window's background and has the X server fill the window with it, on
    // its own time: nothing waits for the server to answer. Nothing on other video drivers.
    static void Fill(SDL_Window* window, SDL_Color colour);

    // Run by Fill once it has asked for the fill, so that the server comes to it after the fill:
    // asks the X server to read the software framebuffer SDL made last, ahead of the first
    // present (set where SDL is linked from its archive, SdlLeftOutDrivers.cpp; none elsewhere).
    static inline void (*readFramebufferAhead)() = nullptr;
};
