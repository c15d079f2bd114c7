/*
 * Paints an X11 window in one colour by Xlib requests on SDL's own display connection.
 */
#include "engine/backends/window/WindowBackdrop.h"

#include <SDL_syswm.h>

void WindowBackdrop::Fill(SDL_Window* window, SDL_Color colour) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
        return;
    // SDL's pixel format of the window is the one of its X visual.
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_GetWindowPixelFormat(window));
    if (!format)
        return;
    const Uint32 pixel = SDL_MapRGB(format, colour.r, colour.g, colour.b);
    SDL_FreeFormat(format);
    Display* display = info.info.x11.display;
    // This alone changes no pixels; the clear after it paints them.
    XSetWindowBackground(display, info.info.x11.window, pixel);
    XClearWindow(display, info.info.x11.window);
    if (readFramebufferAhead)
        readFramebufferAhead();
    // Xlib buffers requests; unflushed, they could sit in this process.
    XFlush(display);
}
